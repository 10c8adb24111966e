// Linked into test programs that read crafted input: every test runs under a memory ceiling far above what
// its small inputs need, so a reader that builds far more than its input holds makes the program die
// instead of passing slowly.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=2048:max_allocation_size_mb=512"; }
#endif
