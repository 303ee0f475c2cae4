// The Python extension over numerant's C interface: convert, convert_many
// (the GIL released while it converts), run, and numerant.Refused, the
// exception a refusal raises. It holds no conversion logic and no words of
// its own: texts go to the engine as UTF-8 bytes, and a refusal's sentence
// comes from the engine around Python's own literals of the number and
// the character.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <numerant/convert.h>
#include <numerant/run.h>

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// A new reference to `object`, as Py_NewRef gives it from Python 3.10 on.
PyObject* new_reference(PyObject* object) {
  Py_INCREF(object);
  return object;
}

// numerant.Refused, made at import (PyInit__numerant), and the engine's
// code for each reason it gives (the inverse of REASONS).
PyObject* refused_type = nullptr;
PyObject* reasons = nullptr;
PyObject* reason_codes = nullptr;

// numerant's own hook for items of convert_many that are neither a str
// nor None nor a float: is_missing(item) -> bool, true for NumPy's NaN of
// every width and for pandas' NA and NaT. Handed over by __init__.py.
PyObject* missing_hook = nullptr;

// A base, as int(text, base) takes one: an int or any object with
// __index__ (a NumPy integer), not a bool. From 2 to 36 it is itself; any
// other integer, of any size, becomes 0, which the engine refuses as it
// refuses every base outside 2..36; nothing is wrapped. Anything else is a
// TypeError. Returns false with the error set.
bool is_a_bool(PyObject* object) {
  if (PyBool_Check(object)) return true;
  // NumPy's bool has an __index__ (deprecated) but is no integer either.
  const char* type = Py_TYPE(object)->tp_name;
  return std::strcmp(type, "numpy.bool_") == 0 || std::strcmp(type, "numpy.bool") == 0;
}

bool engine_base(PyObject* object, const char* name, int& base) {
  int overflow = 0;
  long value = 0;
  if (PyLong_CheckExact(object)) {
    // A plain int, the usual case (a bool is an int of another type).
    value = PyLong_AsLongAndOverflow(object, &overflow);
  } else {
    if (is_a_bool(object) || (!PyLong_Check(object) && !PyIndex_Check(object))) {
      PyErr_Format(PyExc_TypeError, "%s must be an int, not %.100s", name,
                   Py_TYPE(object)->tp_name);
      return false;
    }
    PyObject* integer = PyNumber_Index(object);
    if (integer == nullptr) return false;
    value = PyLong_AsLongAndOverflow(integer, &overflow);
    Py_DECREF(integer);
  }
  if (value == -1 && PyErr_Occurred()) return false;
  base = overflow == 0 && value >= NUMERANT_MIN_BASE && value <= NUMERANT_MAX_BASE
             ? static_cast<int>(value)
             : 0;
  return true;
}

// The UTF-8 bytes of a str, as the engine reads them. ASCII, the usual
// case, is the str's own storage; other text is its UTF-8 form, with a
// lone surrogate passed as the three bytes it would take (no digit, so
// refused). `holder` keeps such a copy alive. Returns false with the error
// set for anything that is not a str.
bool text_bytes(PyObject* text, const char*& bytes, Py_ssize_t& length, PyObject*& holder) {
  holder = nullptr;
  if (!PyUnicode_Check(text)) {
    PyErr_Format(PyExc_TypeError, "the number must be a str, not %.100s", Py_TYPE(text)->tp_name);
    return false;
  }
  if (PyUnicode_IS_ASCII(text)) {
    bytes = static_cast<const char*>(PyUnicode_DATA(text));
    length = PyUnicode_GET_LENGTH(text);
    return true;
  }
  holder = PyUnicode_AsEncodedString(text, "utf-8", "surrogatepass");
  if (holder == nullptr) return false;
  bytes = PyBytes_AS_STRING(holder);
  length = PyBytes_GET_SIZE(holder);
  return true;
}

// A str of ASCII bytes (digits are), made without decoding them.
PyObject* ascii_str(const char* bytes, Py_ssize_t length) {
  PyObject* text = PyUnicode_New(length, 127);
  if (text != nullptr) std::memcpy(PyUnicode_1BYTE_DATA(text), bytes, static_cast<size_t>(length));
  return text;
}

// numerant.Refused: a ValueError whose str() is the engine's sentence
// for the refusal, with every field an attribute.
constexpr const char* REFUSED_FIELDS[] = {
    "text",         "input_base", "output_base", "reason", "messages", "surplus_radix_points",
    "radix_points", "position",   "character",   "length", nullptr};
constexpr Py_ssize_t REFUSED_FIELD_COUNT = 10;

// The UTF-8 of str(object) or repr(object), held by `holder`; NULL with the
// error set.
const char* utf8_of(PyObject* object, bool as_repr, PyObject*& holder) {
  holder = as_repr ? PyObject_Repr(object) : PyObject_Str(object);
  if (holder == nullptr) return nullptr;
  const char* text = PyUnicode_AsUTF8(holder);
  if (text == nullptr) Py_CLEAR(holder);
  return text;
}

// The engine's sentence for a refusal given by its fields: the number as
// repr() writes it (its first NUMERANT_SHOWN_CHARACTERS characters where it
// is longer), the bases as str() writes them, the refused character as
// repr() writes it.
PyObject* refusal_sentence(PyObject* text, PyObject* input_base, PyObject* output_base,
                           PyObject* reason, PyObject* surplus, PyObject* position,
                           PyObject* character) {
  numerant_verdict verdict{};
  PyObject* code =
      reason_codes == nullptr ? nullptr : PyDict_GetItemWithError(reason_codes, reason);
  if (code == nullptr && PyErr_Occurred() != nullptr) return nullptr;
  verdict.refusal = code == nullptr ? NUMERANT_REFUSAL_NONE : static_cast<int>(PyLong_AsLong(code));
  verdict.surplus_radix_points = PyLong_Check(surplus) ? PyLong_AsSize_t(surplus) : 0;
  if (PyErr_Occurred() != nullptr) return nullptr;
  numerant_refusal_names names{};
  PyObject* holders[5] = {};
  PyObject* sentence = nullptr;
  bool good = true;
  if (PyUnicode_Check(text)) {
    names.length = static_cast<size_t>(PyUnicode_GET_LENGTH(text));
    names.shown =
        names.length < NUMERANT_SHOWN_CHARACTERS ? names.length : NUMERANT_SHOWN_CHARACTERS;
    holders[0] = PyUnicode_Substring(text, 0, static_cast<Py_ssize_t>(names.shown));
    good =
        holders[0] != nullptr && (names.number = utf8_of(holders[0], true, holders[1])) != nullptr;
  }
  good = good && (names.input_base = utf8_of(input_base, false, holders[2])) != nullptr &&
         (names.output_base = utf8_of(output_base, false, holders[3])) != nullptr;
  if (good && character != Py_None) {
    good = (names.character = utf8_of(character, true, holders[4])) != nullptr;
    names.position = PyLong_Check(position) ? PyLong_AsSize_t(position) : 0;
    good = good && PyErr_Occurred() == nullptr;
  }
  if (good) {
    char line[1024];
    const size_t length = numerant_refusal_sentence(&verdict, &names, line, sizeof line);
    if (length < sizeof line) {
      sentence = PyUnicode_DecodeUTF8(line, static_cast<Py_ssize_t>(length), "strict");
    } else {
      auto* longer = static_cast<char*>(PyMem_Malloc(length + 1));
      if (longer == nullptr) {
        PyErr_NoMemory();
      } else {
        numerant_refusal_sentence(&verdict, &names, longer, length + 1);
        sentence = PyUnicode_DecodeUTF8(longer, static_cast<Py_ssize_t>(length), "strict");
        PyMem_Free(longer);
      }
    }
  }
  for (PyObject* holder : holders) Py_XDECREF(holder);
  return sentence;
}

// Refused(text, input_base, output_base, reason, messages,
// surplus_radix_points=0, radix_points=None, position=None, character=None,
// length=None): its args the sentence alone, as a ValueError's are.
int refused_init(PyObject* self, PyObject* args, PyObject* keywords) {
  PyObject* fields[REFUSED_FIELD_COUNT] = {};
  fields[5] = PyLong_FromLong(0);
  if (fields[5] == nullptr) return -1;
  PyObject* zero = fields[5];
  for (Py_ssize_t i = 6; i < REFUSED_FIELD_COUNT; ++i) fields[i] = Py_None;
  const int parsed = PyArg_ParseTupleAndKeywords(
      args, keywords, "OOOOO|OOOOO:Refused", const_cast<char**>(REFUSED_FIELDS), &fields[0],
      &fields[1], &fields[2], &fields[3], &fields[4], &fields[5], &fields[6], &fields[7],
      &fields[8], &fields[9]);
  int result = -1;
  if (parsed) {
    PyObject* sentence = refusal_sentence(fields[0], fields[1], fields[2], fields[3], fields[5],
                                          fields[7], fields[8]);
    PyObject* own_args = sentence == nullptr ? nullptr : PyTuple_Pack(1, sentence);
    Py_XDECREF(sentence);
    result = own_args != nullptr && PyObject_SetAttrString(self, "args", own_args) == 0 ? 0 : -1;
    Py_XDECREF(own_args);
    for (Py_ssize_t i = 0; i < REFUSED_FIELD_COUNT && result == 0; ++i) {
      result = PyObject_SetAttrString(self, REFUSED_FIELDS[i], fields[i]);
    }
  }
  Py_DECREF(zero);
  return result;
}

// Every field, so that pickle and copy (a process pool, a Dask worker)
// give back an equal Refused; any attribute added since (a note) as its
// state.
PyObject* refused_reduce(PyObject* self, PyObject*) {
  PyObject* fields = PyTuple_New(REFUSED_FIELD_COUNT);
  if (fields == nullptr) return nullptr;
  for (Py_ssize_t i = 0; i < REFUSED_FIELD_COUNT; ++i) {
    PyObject* value = PyObject_GetAttrString(self, REFUSED_FIELDS[i]);
    if (value == nullptr) {
      Py_DECREF(fields);
      return nullptr;
    }
    PyTuple_SET_ITEM(fields, i, value);
  }
  PyObject* state = PyObject_GenericGetDict(self, nullptr);
  if (state == nullptr) {
    Py_DECREF(fields);
    return nullptr;
  }
  return Py_BuildValue("ONN", reinterpret_cast<PyObject*>(Py_TYPE(self)), fields, state);
}

PyMethodDef REFUSED_METHODS[] = {
    {"__reduce__", refused_reduce, METH_NOARGS, "the fields, for pickle and copy"},
    {nullptr, nullptr, 0, nullptr},
};

constexpr char REFUSED_DOC[] =
    "A number the engine refused, with why and the program's messages.\n\n"
    "``reason`` is ``\"input-base\"``, ``\"output-base\"``, ``\"digit\"``,\n"
    "``\"radix-points\"`` or ``\"length\"``, in the order the checks run;\n"
    "``messages`` the program's messages for it, in order, each exactly as it\n"
    "writes them. By reason: ``position`` and ``character`` (the refused\n"
    "character and its index in the text), ``radix_points``, or ``length``\n"
    "(in bytes of UTF-8). ``surplus_radix_points`` counts the radix points\n"
    "after the second met before the refusal, each with a message of its own.\n"
    "str() gives the refusal in one sentence:\n\n"
    "    cannot convert '12A' from base 10 to base 2: 'A' at index 2: Digits in\n"
    "    Input number must be between zero and (Input base - 1). Invalid digit(s).";

PyType_Slot REFUSED_SLOTS[] = {
    {Py_tp_init, reinterpret_cast<void*>(refused_init)},
    {Py_tp_methods, REFUSED_METHODS},
    {Py_tp_doc, const_cast<char*>(REFUSED_DOC)},
    {0, nullptr},
};

PyType_Spec REFUSED_SPEC = {
    "numerant.Refused",
    static_cast<int>(sizeof(PyBaseExceptionObject)),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
    REFUSED_SLOTS,
};

// The index in `text` of the character whose UTF-8 starts at byte `offset`
// of its UTF-8 form (the engine counts bytes; a str counts characters).
Py_ssize_t character_index(PyObject* text, size_t offset) {
  if (PyUnicode_IS_ASCII(text)) return static_cast<Py_ssize_t>(offset);
  PyObject* encoded = PyUnicode_AsEncodedString(text, "utf-8", "surrogatepass");
  if (encoded == nullptr) return -1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(PyBytes_AS_STRING(encoded));
  Py_ssize_t index = 0;
  for (size_t i = 0; i < offset; ++i) index += (bytes[i] & 0xC0) != 0x80 ? 1 : 0;
  Py_DECREF(encoded);
  return index;
}

// The exception for a refused number, from the engine's verdict.
PyObject* raise_refused(PyObject* text, PyObject* input_base, PyObject* output_base,
                        const numerant_verdict& verdict) {
  const size_t count = numerant_message_count(&verdict);
  PyObject* messages = PyTuple_New(static_cast<Py_ssize_t>(count));
  if (messages == nullptr) return nullptr;
  // A message the same as the one before (each surplus radix point has
  // one) is the same str: a text of 10^7 radix points costs a tuple of
  // pointers, not 10^7 copies.
  const char* previous_text = nullptr;
  PyObject* previous = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const char* message_text = numerant_message_text(&verdict, i);
    PyObject* message = message_text == previous_text ? new_reference(previous)
                                                      : PyUnicode_FromString(message_text);
    if (message == nullptr) {
      Py_DECREF(messages);
      return nullptr;
    }
    PyTuple_SET_ITEM(messages, static_cast<Py_ssize_t>(i), message);
    previous_text = message_text;
    previous = message;
  }
  PyObject* code = PyLong_FromLong(verdict.refusal);
  PyObject* reason = code == nullptr ? nullptr : PyDict_GetItemWithError(reasons, code);
  Py_XDECREF(code);
  PyObject* position = Py_None;
  PyObject* character = Py_None;
  bool good = reason != nullptr;
  if (good && verdict.refusal == NUMERANT_REFUSAL_DIGIT && PyUnicode_Check(text)) {
    const Py_ssize_t index = character_index(text, verdict.position);
    position = index < 0 ? nullptr : PyLong_FromSsize_t(index);
    character = position == nullptr ? nullptr : PyUnicode_Substring(text, index, index + 1);
    good = character != nullptr;
  } else {
    Py_INCREF(position);
    Py_INCREF(character);
  }
  PyObject* error = nullptr;
  if (good) {
    PyObject* radix_points = verdict.refusal == NUMERANT_REFUSAL_RADIX_POINTS
                                 ? PyLong_FromSize_t(verdict.radix_points)
                                 : new_reference(Py_None);
    PyObject* length = verdict.refusal == NUMERANT_REFUSAL_LENGTH
                           ? PyLong_FromSize_t(verdict.length)
                           : new_reference(Py_None);
    if (radix_points != nullptr && length != nullptr) {
      error =
          PyObject_CallFunction(refused_type, "OOOOOnOOOO", text, input_base, output_base, reason,
                                messages, static_cast<Py_ssize_t>(verdict.surplus_radix_points),
                                radix_points, position, character, length);
    }
    Py_XDECREF(radix_points);
    Py_XDECREF(length);
  }
  Py_XDECREF(position);
  Py_XDECREF(character);
  Py_DECREF(messages);
  if (error == nullptr) return nullptr;
  PyErr_SetObject(refused_type, error);
  Py_DECREF(error);
  return nullptr;
}

// The arguments of f(first, /, input_base, output_base), as int(text,
// base=) takes its base: the first positional only, the bases positional
// or by keyword. `bound` gets the three, borrowed. False with the error
// set.
bool bind_arguments(const char* function, PyObject* const* args, Py_ssize_t count,
                    PyObject* keywords, PyObject* bound[3]) {
  const Py_ssize_t positional = PyVectorcall_NARGS(count);
  const Py_ssize_t named = keywords == nullptr ? 0 : PyTuple_GET_SIZE(keywords);
  if (positional > 3) {
    PyErr_Format(PyExc_TypeError, "%s() takes 3 arguments (%zd given)", function,
                 positional + named);
    return false;
  }
  bound[0] = bound[1] = bound[2] = nullptr;
  for (Py_ssize_t i = 0; i < positional; ++i) bound[i] = args[i];
  static const char* const NAMES[] = {"input_base", "output_base"};
  for (Py_ssize_t k = 0; k < named; ++k) {
    PyObject* keyword = PyTuple_GET_ITEM(keywords, k);
    int slot = 0;
    for (int n = 0; n < 2 && slot == 0; ++n) {
      if (PyUnicode_CompareWithASCIIString(keyword, NAMES[n]) == 0) slot = n + 1;
    }
    if (slot == 0) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", function,
                   keyword);
      return false;
    }
    if (bound[slot] != nullptr) {
      PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", function,
                   NAMES[slot - 1]);
      return false;
    }
    bound[slot] = args[positional + k];
  }
  for (int i = 0; i < 3; ++i) {
    if (bound[i] == nullptr) {
      PyErr_Format(PyExc_TypeError, "%s() missing its argument %s", function,
                   i == 0 ? "1 (the number)" : NAMES[i - 1]);
      return false;
    }
  }
  return true;
}

// Both bases, read as engine_base reads one.
bool engine_bases(PyObject* const* bases, int& input_base, int& output_base) {
  return engine_base(bases[0], "the input base", input_base) &&
         engine_base(bases[1], "the output base", output_base);
}

PyObject* convert(PyObject*, PyObject* const* given, Py_ssize_t count, PyObject* keywords) {
  int input_base = 0;
  int output_base = 0;
  PyObject* args[3];
  if (!bind_arguments("convert", given, count, keywords, args) ||
      !engine_bases(args + 1, input_base, output_base)) {
    return nullptr;
  }
  const char* bytes = nullptr;
  Py_ssize_t length = 0;
  PyObject* holder = nullptr;
  if (!text_bytes(args[0], bytes, length, holder)) return nullptr;
  char digits[NUMERANT_RESULT_CAPACITY];
  numerant_verdict verdict;
  const int status = numerant_convert(input_base, output_base, bytes, static_cast<size_t>(length),
                                      digits, sizeof digits, &verdict);
  Py_XDECREF(holder);
  if (status == NUMERANT_CONVERTED) {
    return ascii_str(digits, static_cast<Py_ssize_t>(verdict.result_length));
  }
  return raise_refused(args[0], args[1], args[2], verdict);
}

// A bad base refuses every number alike: convert_many and time_engine say
// so once, for the call. Returns false with the error set.
bool check_bases(PyObject* const* bases, int& input_base, int& output_base) {
  if (!engine_bases(bases, input_base, output_base)) return false;
  numerant_verdict verdict;
  char digits[NUMERANT_RESULT_CAPACITY];
  if (numerant_convert(input_base, output_base, "0", 1, digits, sizeof digits, &verdict) ==
      NUMERANT_CONVERTED) {
    return true;
  }
  raise_refused(Py_None, bases[0], bases[1], verdict);
  return false;
}

// A missing number: None, a float NaN, or what numerant's hook says is
// missing (NumPy's NaN of every width, pandas' NA and NaT); never a str.
// 1 missing, 0 not, -1 with the error set.
int is_missing(PyObject* item) {
  if (item == Py_None || (PyFloat_Check(item) && std::isnan(PyFloat_AS_DOUBLE(item)))) return 1;
  if (PyUnicode_Check(item) || PyFloat_Check(item) || missing_hook == nullptr) return 0;
  PyObject* answer = PyObject_CallOneArg(missing_hook, item);
  if (answer == nullptr) return -1;
  const int missing = PyObject_IsTrue(answer);
  Py_DECREF(answer);
  return missing;
}

// The texts of one call, gathered with the GIL held from any iterable, and
// kept alive (with any UTF-8 copies) while the GIL is released.
class Batch {
 public:
  struct Text {
    const char* bytes;
    Py_ssize_t length;
    bool missing;
  };

  Batch() = default;
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  ~Batch() {
    PyMem_RawFree(texts_);
    Py_XDECREF(holders_);
    Py_XDECREF(items_);
  }

  // False with the error set: not iterable, an item neither a str nor
  // missing, or no memory.
  bool gather(PyObject* iterable) {
    items_ = PySequence_List(iterable);
    if (items_ == nullptr) return false;
    size_ = PyList_GET_SIZE(items_);
    holders_ = PyList_New(0);
    texts_ = static_cast<Text*>(PyMem_RawMalloc(sizeof(Text) * static_cast<size_t>(size_ + 1)));
    if (holders_ == nullptr || texts_ == nullptr) {
      PyErr_NoMemory();
      return false;
    }
    for (Py_ssize_t i = 0; i < size_; ++i) {
      PyObject* item = PyList_GET_ITEM(items_, i);
      const int missing = is_missing(item);
      if (missing < 0) return false;
      texts_[i] = {nullptr, 0, missing != 0};
      if (texts_[i].missing) continue;
      PyObject* holder = nullptr;
      if (!text_bytes(item, texts_[i].bytes, texts_[i].length, holder)) {
        if (PyErr_ExceptionMatches(PyExc_TypeError)) {
          PyErr_Format(PyExc_TypeError, "number %zd must be a str, not %.100s", i,
                       Py_TYPE(item)->tp_name);
        }
        return false;
      }
      if (holder != nullptr) {
        const int appended = PyList_Append(holders_, holder);
        Py_DECREF(holder);
        if (appended != 0) return false;
      }
    }
    return true;
  }

  [[nodiscard]] Py_ssize_t size() const { return size_; }
  [[nodiscard]] const Text& operator[](Py_ssize_t i) const { return texts_[i]; }

 private:
  PyObject* items_ = nullptr;
  PyObject* holders_ = nullptr;
  Text* texts_ = nullptr;
  Py_ssize_t size_ = 0;
};

// Text i of the batch converted into `digits`; its length, or -1 when it is
// refused or missing.
Py_ssize_t convert_text(const Batch& batch, Py_ssize_t i, int input_base, int output_base,
                        char* digits) {
  const Batch::Text& text = batch[i];
  if (text.missing) return -1;
  numerant_verdict verdict;
  const int status =
      numerant_convert(input_base, output_base, text.bytes, static_cast<size_t>(text.length),
                       digits, NUMERANT_RESULT_CAPACITY, &verdict);
  return status == NUMERANT_CONVERTED ? static_cast<Py_ssize_t>(verdict.result_length) : -1;
}

// convert_many: the texts gathered, then converted a chunk at a time with
// the GIL released, each result in a slot of its own in a buffer that stays
// in the cache, and each chunk's digits made into str before the next.
constexpr Py_ssize_t CHUNK = 256;

PyObject* convert_many(PyObject*, PyObject* const* given, Py_ssize_t count, PyObject* keywords) {
  int input_base = 0;
  int output_base = 0;
  Batch batch;
  PyObject* args[3];
  if (!bind_arguments("convert_many", given, count, keywords, args) ||
      !check_bases(args + 1, input_base, output_base) || !batch.gather(args[0])) {
    return nullptr;
  }
  const Py_ssize_t n = batch.size();
  auto* digits = static_cast<char*>(PyMem_RawMalloc(CHUNK * NUMERANT_RESULT_CAPACITY));
  PyObject* result = digits == nullptr ? PyErr_NoMemory() : PyList_New(n);
  Py_ssize_t lengths[CHUNK];  // of each result in the chunk, -1 for None
  for (Py_ssize_t first = 0; result != nullptr && first < n; first += CHUNK) {
    const Py_ssize_t size = n - first < CHUNK ? n - first : CHUNK;
    Py_BEGIN_ALLOW_THREADS
    for (Py_ssize_t j = 0; j < size; ++j) {
      lengths[j] = convert_text(batch, first + j, input_base, output_base,
                                digits + j * NUMERANT_RESULT_CAPACITY);
    }
    Py_END_ALLOW_THREADS
    for (Py_ssize_t j = 0; j < size; ++j) {
      PyObject* item = lengths[j] < 0
                           ? new_reference(Py_None)
                           : ascii_str(digits + j * NUMERANT_RESULT_CAPACITY, lengths[j]);
      if (item == nullptr) {
        Py_CLEAR(result);
        break;
      }
      PyList_SET_ITEM(result, first + j, item);
    }
    // Ctrl-C, or any signal with a Python handler, is seen between chunks:
    // its exception (KeyboardInterrupt) ends the call.
    if (result != nullptr && PyErr_CheckSignals() != 0) Py_CLEAR(result);
  }
  PyMem_RawFree(digits);
  return result;
}

#if NUMERANT_PYTHON_BENCH
// time_engine(texts, input_base, output_base, repeat) -> nanoseconds a
// number: the engine's own time over the texts, `repeat` times (the best
// pass), the GIL released: what convert_many adds nothing to. Only in a
// build for the benchmark (NUMERANT_PYTHON_BENCH=1), never in the module
// users install.
PyObject* time_engine(PyObject*, PyObject* const* args, Py_ssize_t count) {
  int input_base = 0;
  int output_base = 0;
  Batch batch;
  if (count != 4) {
    PyErr_Format(PyExc_TypeError, "time_engine() takes 4 arguments (%zd given)", count);
    return nullptr;
  }
  if (!check_bases(args + 1, input_base, output_base) || !batch.gather(args[0])) return nullptr;
  const long repeat = PyLong_AsLong(args[3]);
  if (repeat == -1 && PyErr_Occurred()) return nullptr;
  if (repeat < 1 || batch.size() == 0) {
    PyErr_SetString(PyExc_ValueError, "time_engine needs texts and a repeat of at least 1");
    return nullptr;
  }
  double best = 0;
  Py_BEGIN_ALLOW_THREADS
  char digits[NUMERANT_RESULT_CAPACITY];
  for (long r = 0; r < repeat; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (Py_ssize_t i = 0; i < batch.size(); ++i) {
      convert_text(batch, i, input_base, output_base, digits);
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    const double per_number = elapsed.count() / static_cast<double>(batch.size());
    if (r == 0 || per_number < best) best = per_number;
  }
  Py_END_ALLOW_THREADS
  return PyFloat_FromDouble(best);
}

#endif  // NUMERANT_PYTHON_BENCH

// run(arguments) -> (stdout bytes, stderr bytes, status): the arguments
// already bytes, the program's name first.
PyObject* run(PyObject*, PyObject* arguments) {
  PyObject* items = PySequence_Tuple(arguments);
  if (items == nullptr) return nullptr;
  const Py_ssize_t n = PyTuple_GET_SIZE(items);
  if (n > 0x7FFFFFFF) {
    Py_DECREF(items);
    return PyErr_Format(PyExc_ValueError, "too many arguments");
  }
  auto* argv = static_cast<const char**>(PyMem_Malloc(sizeof(char*) * static_cast<size_t>(n + 1)));
  PyObject* result = nullptr;
  char* output = nullptr;
  char* error = nullptr;
  size_t output_capacity = 0;
  size_t error_capacity = 0;
  size_t output_length = 0;
  size_t error_length = 0;
  int status = 0;
  if (argv == nullptr) {
    PyErr_NoMemory();
    goto done;
  }
  for (Py_ssize_t i = 0; i < n; ++i) {
    PyObject* item = PyTuple_GET_ITEM(items, i);
    if (!PyBytes_Check(item)) {
      PyErr_SetString(PyExc_TypeError, "each argument must be bytes");
      goto done;
    }
    if (std::strlen(PyBytes_AS_STRING(item)) != static_cast<size_t>(PyBytes_GET_SIZE(item))) {
      PyErr_Format(PyExc_ValueError, "argument %zd holds a zero character", i);
      goto done;
    }
    argv[i] = PyBytes_AS_STRING(item);
  }
  argv[n] = nullptr;
  numerant_run_capacity(static_cast<int>(n), argv, &output_capacity, &error_capacity);
  // A bound past what a Python bytes object can hold (the engine gives
  // SIZE_MAX for one past any size_t) cannot be had.
  if (output_capacity >= static_cast<size_t>(PY_SSIZE_T_MAX) ||
      error_capacity >= static_cast<size_t>(PY_SSIZE_T_MAX)) {
    PyErr_SetString(PyExc_MemoryError,
                    "numerant.run: the output for these arguments could exceed what this "
                    "machine can address");
    goto done;
  }
  output = static_cast<char*>(PyMem_Malloc(output_capacity + 1));
  error = static_cast<char*>(PyMem_Malloc(error_capacity + 1));
  if (output == nullptr || error == nullptr) {
    PyErr_NoMemory();
    goto done;
  }
  Py_BEGIN_ALLOW_THREADS
  status = numerant_run(static_cast<int>(n), argv, output, output_capacity, &output_length, error,
                        error_capacity, &error_length);
  Py_END_ALLOW_THREADS
  result = Py_BuildValue("y#y#i", output, static_cast<Py_ssize_t>(output_length), error,
                         static_cast<Py_ssize_t>(error_length), status);
done:
  PyMem_Free(error);
  PyMem_Free(output);
  PyMem_Free(argv);
  Py_DECREF(items);
  return result;
}

PyObject* set_missing_hook(PyObject*, PyObject* hook) {
  Py_XSETREF(missing_hook, new_reference(hook));
  Py_RETURN_NONE;
}

PyMethodDef METHODS[] = {
    {"convert", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(convert)),
     METH_FASTCALL | METH_KEYWORDS,
     "convert(text, /, input_base, output_base)\n--\n\n"
     "The digits of `text`, a number written in `input_base`, in `output_base`.\n\n"
     "Raises numerant.Refused (a ValueError) for a base outside 2..36 or a text\n"
     "that is not a number of the input base, and TypeError for a base that is\n"
     "not an integer (an int or any object with __index__, not a bool) or a text\n"
     "that is not a str."},
    {"convert_many", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(convert_many)),
     METH_FASTCALL | METH_KEYWORDS,
     "convert_many(texts, /, input_base, output_base)\n--\n\n"
     "convert over any iterable of str (a list, a NumPy string array, a pandas\n"
     "Series): a list of the digits, None for each refused number and for each\n"
     "missing one (None, a float NaN of Python or NumPy, pandas' NA or NaT). The\n"
     "GIL is released while the numbers are converted, and Ctrl-C is seen after\n"
     "each chunk of them. A bad base raises numerant.Refused once."},
#if NUMERANT_PYTHON_BENCH
    {"time_engine", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(time_engine)),
     METH_FASTCALL, "time_engine(texts, input_base, output_base, repeat) -> ns a number"},
#endif
    {"run", run, METH_O, "run(arguments: tuple[bytes, ...]) -> (bytes, bytes, int)"},
    {"set_missing_hook", set_missing_hook, METH_O, "what else convert_many takes as missing"},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef MODULE = {
    PyModuleDef_HEAD_INIT,
    "numerant._numerant",
    "numerant's engine, through its C interface",
    -1,
    METHODS,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

namespace {

// The engine's layout (convert/c_layout.cpp), by name: the C interface's
// sizes, limits and the codes of its refusals.
extern "C" {
size_t numerant_layout_count();
const char* numerant_layout_name(size_t index);
size_t numerant_layout_value(size_t index);
}

// The reasons a number is refused, by the C interface's code: the names
// Refused.reason gives, those the engine's layout has for them
// ("refusal.digit" is "digit").
PyObject* reasons_by_code() {
  static constexpr char PREFIX[] = "refusal.";
  PyObject* by_code = PyDict_New();
  if (by_code == nullptr) return nullptr;
  for (size_t i = 0; i < numerant_layout_count(); ++i) {
    const char* entry = numerant_layout_name(i);
    if (std::strncmp(entry, PREFIX, sizeof PREFIX - 1) != 0) continue;
    PyObject* code = PyLong_FromSize_t(numerant_layout_value(i));
    PyObject* name = code == nullptr ? nullptr : PyUnicode_FromString(entry + sizeof PREFIX - 1);
    const bool added = name != nullptr && PyDict_SetItem(by_code, code, name) == 0;
    Py_XDECREF(code);
    Py_XDECREF(name);
    if (!added) {
      Py_DECREF(by_code);
      return nullptr;
    }
  }
  return by_code;
}

// `object` added to the module with a reference of its own (as
// PyModule_AddObjectRef does from Python 3.10 on); 0, or -1 with the error
// set.
int add_object(PyObject* module, const char* name, PyObject* object) {
  Py_INCREF(object);
  if (PyModule_AddObject(module, name, object) == 0) return 0;
  Py_DECREF(object);
  return -1;
}

// The inverse of a dict whose values are all distinct.
PyObject* inverse_of(PyObject* dict) {
  PyObject* inverse = PyDict_New();
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  Py_ssize_t at = 0;
  while (inverse != nullptr && PyDict_Next(dict, &at, &key, &value)) {
    if (PyDict_SetItem(inverse, value, key) != 0) Py_CLEAR(inverse);
  }
  return inverse;
}

}  // namespace

PyMODINIT_FUNC PyInit__numerant() {
  PyObject* module = PyModule_Create(&MODULE);
  if (module == nullptr) return nullptr;
  // The reasons and the exception kept for the module's life (it is never
  // unloaded); PyModule_AddObjectRef leaves the module's reference apart.
  Py_XSETREF(reasons, reasons_by_code());
  Py_XSETREF(reason_codes, reasons == nullptr ? nullptr : inverse_of(reasons));
  // The bases as a tuple, as Python 3.9 needs them.
  PyObject* bases = reason_codes == nullptr ? nullptr : PyTuple_Pack(1, PyExc_ValueError);
  Py_XSETREF(refused_type,
             bases == nullptr ? nullptr : PyType_FromSpecWithBases(&REFUSED_SPEC, bases));
  Py_XDECREF(bases);
  if (refused_type == nullptr || add_object(module, "REASONS", reasons) != 0 ||
      add_object(module, "Refused", refused_type) != 0 ||
      PyModule_AddStringConstant(module, "version", numerant_version()) != 0 ||
      PyModule_AddStringConstant(module, "arithmetic", numerant_arithmetic()) != 0 ||
      PyModule_AddIntConstant(module, "MAX_NUMBER_LENGTH", NUMERANT_MAX_NUMBER_LENGTH) != 0) {
    Py_DECREF(module);
    return nullptr;
  }
  return module;
}
