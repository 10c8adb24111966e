#pragma once

// Script modules declared through the binding layer for its tests and benchmark: "_bind_test"
// (typed policy: functions, an enumeration, a subclassable class), "_bind_parsed_test" (parsed
// policy) and "_bind_engine_test" (calls on a target, and an instance the engine makes). All join
// the interpreter's built-in modules before it starts.
extern "C" void init_bind_test();
extern "C" void init_bind_parsed_test();
extern "C" void init_bind_engine_test();
