#pragma once

#include <cstdint>
#include <string>

typedef struct _object PyObject;

// The script functions of `zorodero` that are more than one call of the network core. Main
// thread, interpreter lock held.
namespace async {

void async_start();
// Closes every connection, stops every server, forgets every timer and the timer handler, then
// stops and joins the I/O thread with the interpreter lock released.
void async_stop();
bool async_poll(bool noWait);

uint32_t add_timer(double delay);
uint32_t add_repeat_timer(double delay);
void del_timer(uint32_t id);
void set_timer_handler(PyObject* handler);
void reset_timer_handler();

uint32_t get_thread_num();
void set_thread_num(uint32_t count);
void set_login_path(const std::string& path);
// The poll's accumulated work time passes through single precision both ways.
int32_t get_loop_time();
void set_loop_time(int32_t microseconds);

uint32_t get_read_bytes();
uint32_t get_write_bytes();
void reset_read_bytes();
void reset_write_bytes();

// Prints every cached log line, oldest first, through the interpreter's standard output.
void flush_cached_log();

}  // namespace async
