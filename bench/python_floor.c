/* convert_many's floor: a Python function of convert_many's calling
   convention, convert_many(texts, /, input_base, output_base), that does
   what any such function must and converts nothing. It takes the texts as
   a list, reads each one's UTF-8 bytes, reads the bases, and returns a list
   of new strs, each made from the result the table holds for that place
   (set beforehand by set_results, the digits convert_many gave).
   bench/python_many.py builds it and times convert_many against it. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <string.h>

static PyObject* results; /* a list of bytes, one for each text */

static PyObject* set_results(PyObject* self, PyObject* table) {
  (void)self;
  if (!PyList_Check(table)) {
    PyErr_SetString(PyExc_TypeError, "set_results takes a list of bytes");
    return NULL;
  }
  Py_INCREF(table);
  Py_XSETREF(results, table);
  Py_RETURN_NONE;
}

static PyObject* convert_many(PyObject* self, PyObject* const* args, Py_ssize_t count,
                              PyObject* keywords) {
  (void)self;
  if (count != 3 || keywords != NULL) {
    PyErr_SetString(PyExc_TypeError, "convert_many(texts, input_base, output_base), positionally");
    return NULL;
  }
  const long input_base = PyLong_AsLong(args[1]);
  const long output_base = PyLong_AsLong(args[2]);
  if ((input_base == -1 || output_base == -1) && PyErr_Occurred()) return NULL;
  PyObject* items = PySequence_List(args[0]);
  if (items == NULL) return NULL;
  const Py_ssize_t n = PyList_GET_SIZE(items);
  if (results == NULL || PyList_GET_SIZE(results) < n) {
    Py_DECREF(items);
    PyErr_SetString(PyExc_ValueError, "set_results first, with a result for every text");
    return NULL;
  }
  PyObject* list = PyList_New(n);
  for (Py_ssize_t i = 0; list != NULL && i < n; ++i) {
    Py_ssize_t length = 0;
    if (PyUnicode_AsUTF8AndSize(PyList_GET_ITEM(items, i), &length) == NULL) {
      Py_CLEAR(list);
      break;
    }
    PyObject* digits = PyList_GET_ITEM(results, i);
    const Py_ssize_t size = PyBytes_GET_SIZE(digits);
    PyObject* text = PyUnicode_New(size, 127);
    if (text == NULL) {
      Py_CLEAR(list);
      break;
    }
    memcpy(PyUnicode_1BYTE_DATA(text), PyBytes_AS_STRING(digits), (size_t)size);
    PyList_SET_ITEM(list, i, text);
  }
  Py_DECREF(items);
  return list;
}

static PyMethodDef methods[] = {
    {"set_results", set_results, METH_O, "the digits convert_many returns, as bytes"},
    {"convert_many", (PyCFunction)(void (*)(void))convert_many, METH_FASTCALL | METH_KEYWORDS,
     "the list convert_many returns, from the table"},
    {NULL, NULL, 0, NULL}};

static struct PyModuleDef module = {
    PyModuleDef_HEAD_INIT, "python_floor", NULL, -1, methods, NULL, NULL, NULL, NULL};

PyMODINIT_FUNC PyInit_python_floor(void) {
  return PyModule_Create(&module);
}
