// Window modules that are wrong in one way each, for the hostile-input tests, built with one
// of these defined. Each loads, but none is a window's backend.
//   KENO_NULL_ENTRY  the right tag, and an entry that makes no backend
//   KENO_DATA_ENTRY  the right tag, and the entry's name on a number instead of a function
//   KENO_DATA_TAG    the handshake's name on a string instead of a function
//   KENO_OTHER_TAG   the tag of another build
#include "platform/host/window_tag.h"

extern "C" {
#if defined(KENO_NULL_ENTRY) || defined(KENO_DATA_ENTRY)
const char* keno_window_module_tag() { return KENO_WINDOW_TAG; }
#endif
#if defined(KENO_NULL_ENTRY) || defined(KENO_DATA_TAG) || defined(KENO_OTHER_TAG)
void* keno_make_window_backend(const void*) { return nullptr; }
#endif
#ifdef KENO_DATA_ENTRY
int keno_make_window_backend = 1;
#endif
#ifdef KENO_DATA_TAG
const char keno_window_module_tag[] = KENO_WINDOW_TAG;
#endif
#ifdef KENO_OTHER_TAG
const char* keno_window_module_tag() { return "another build"; }
#endif
}
