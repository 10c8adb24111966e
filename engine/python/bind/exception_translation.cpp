/*
 * Rethrows the exception being handled so that one handler list picks the script error by type;
 * the specific classes stand before std::exception, which would otherwise catch them first.
 */
#include "engine/python/bind/exception_translation.h"

#include <Python.h>

#include <exception>
#include <new>
#include <stdexcept>

namespace zubo::python::bind {

void SetScriptErrorFromCurrentException() {
    try {
        // With no exception being handled, a bare throw ends in std::terminate.
        throw;
    } catch (const ErrorAlreadySet&) {
        // An error already set is kept; otherwise the failure would reach the interpreter without
        // one.
        if (PyErr_Occurred() == nullptr) {
            PyErr_SetString(PyExc_RuntimeError, "error reported without an exception");
        }
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::out_of_range& error) {
        PyErr_SetString(PyExc_IndexError, error.what());
    } catch (const std::invalid_argument& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const std::overflow_error& error) {
        PyErr_SetString(PyExc_OverflowError, error.what());
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unidentifiable C++ exception");
    }
}

}  // namespace zubo::python::bind
