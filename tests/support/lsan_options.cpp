// Linked into every test program, and into the sanitizer build's client, which the tests start with
// LSAN_OPTIONS of their own. LeakSanitizer's record of a thread's dynamic TLS blocks (those of libraries
// loaded later, such as Mesa's driver and LLVM) takes a block that starts 16 bytes into a page for one that
// glibc mapped behind a header of its own, and reads its place and size from there; what lies there is the
// allocator's chunk header, so the scan at exit reads from the allocation's stack number as if it were an
// address and dies before it reports ("Tracer caught signal 11", then an abort). Without the record the
// blocks are still roots: the dynamic linker allocates them, and the scan counts whatever it allocates as
// reachable.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
