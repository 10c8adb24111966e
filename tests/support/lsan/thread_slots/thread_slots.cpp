// Three pointers of thread storage in a library loaded at run time: each thread's block of them is one
// 24-byte allocation of the dynamic linker's, made when the thread first reaches them.
thread_local void* slots[3];

extern "C" void** ThreadSlots() { return slots; }
