// A stand-in plug-in module for the tests of one that loads but gives no rule: it exports
// GetTradeRule and ReceiveMsg by name, and GetTradeRule returns null. Their parameters are the
// real exports' (src/module/exports.h), pointers all, so void* serves.
#ifdef _WIN32
#define NO_RULE_EXPORT extern "C" __declspec(dllexport)
#define NO_RULE_CDECL __cdecl
#else
#define NO_RULE_EXPORT extern "C" __attribute__((visibility("default")))
#define NO_RULE_CDECL
#endif

NO_RULE_EXPORT void* NO_RULE_CDECL GetTradeRule(void*, void*, void*, void*) { return nullptr; }

NO_RULE_EXPORT int NO_RULE_CDECL ReceiveMsg(void*) { return 0; }
