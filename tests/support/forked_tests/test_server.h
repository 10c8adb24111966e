#pragma once

// A test program started by the launcher as a server (kServerSocketVariable set) waits here, before
// GoogleTest reads its arguments, and forks a child per request. Every child starts from the
// program's state at main, as a fresh start would give it, with the request's arguments, standard
// files and file mask; the server reports its end to the launcher, kills it when the launcher goes,
// and leaves when idle or when the run's scratch folder goes.
namespace zubo::testing::forked {

// Returns at once in a program not started as a server; in a server's child, with argc and argv
// those of its request (kept for the life of the process). The server itself never returns.
void ServeForkedTests(int& argc, char**& argv);

}  // namespace zubo::testing::forked
