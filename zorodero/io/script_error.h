#pragma once

namespace async {

// Interpreter lock held: prints the pending script error as the interpreter's own printer does
// (sys.last_type, sys.last_value and sys.last_traceback set, sys.excepthook called, SystemExit
// ending the process) and clears it. The interpreter's printer only borrows sys.stderr across its
// writes, each of which may run scripts and let another thread in: a stream replaced meanwhile
// would be freed under it. Here the streams are held for the whole print.
void print_script_error();

}  // namespace async
