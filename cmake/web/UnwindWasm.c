// The unwinder's half of wasm exception handling, replacing the one the packaged
// emscripten ships. Its library keeps the landing pad context that compiled
// code and the personality function share in thread-local storage, but the
// packaged compiler (clang 14) reads and writes that context as a plain global:
// with threads the two never meet, every typed catch misses and the program
// ends in "uncaught exception". Here the context is the plain global the
// compiler uses.
//
// One context for every thread: a catch on one thread could read the selector
// another thread's unwinding wrote in the few instructions between the
// compiled landing pad's stores and loads around _Unwind_CallPersonality. The
// personality reads its inputs on entry and writes the selector last, keeping
// that window small; the app's other threads (HTTP, detection) do not throw in
// their normal work.
#include <stdint.h>
#include <unwind.h>

_Unwind_Reason_Code __gxx_personality_wasm0(int version, _Unwind_Action actions, uint64_t exceptionClass,
                                            struct _Unwind_Exception* exception, struct _Unwind_Context* context);

struct _Unwind_LandingPadContext {
    uintptr_t lpad_index; // in: the landing pad's index
    uintptr_t lsda;       // in: the language-specific data of its function
    uintptr_t selector;   // out: which catch clause takes the exception
};

struct _Unwind_LandingPadContext __wasm_lpad_context;

// Called from every landing pad: wasm unwinds in the engine, which cannot call
// the personality itself. Only the clean-up phase exists.
_Unwind_Reason_Code _Unwind_CallPersonality(void* exceptionPointer) {
    struct _Unwind_Exception* exception = (struct _Unwind_Exception*)exceptionPointer;
    struct _Unwind_LandingPadContext own = __wasm_lpad_context;
    own.selector = 0;
    const _Unwind_Reason_Code result = __gxx_personality_wasm0(
        1, _UA_CLEANUP_PHASE, exception->exception_class, exception, (struct _Unwind_Context*)&own);
    __wasm_lpad_context.selector = own.selector;
    return result;
}

// Called by __cxa_throw.
_Unwind_Reason_Code _Unwind_RaiseException(_Unwind_Exception* exception) {
    __builtin_wasm_throw(0, exception);
}

// Called by __cxa_end_catch.
void _Unwind_DeleteException(_Unwind_Exception* exception) {
    if (exception->exception_cleanup) exception->exception_cleanup(_URC_FOREIGN_EXCEPTION_CAUGHT, exception);
}

// The personality sets only the selector (its register 1).
void _Unwind_SetGR(struct _Unwind_Context* context, int index, _Unwind_Word value) {
    if (index == 1) ((struct _Unwind_LandingPadContext*)context)->selector = value;
}

// A 1-based index once the personality takes one off, hence the 2.
_Unwind_Word _Unwind_GetIP(struct _Unwind_Context* context) {
    return ((struct _Unwind_LandingPadContext*)context)->lpad_index + 2;
}

void _Unwind_SetIP(struct _Unwind_Context* context, _Unwind_Word value) {
    (void)context;
    (void)value;
}

void* _Unwind_GetLanguageSpecificData(struct _Unwind_Context* context) {
    return (void*)((struct _Unwind_LandingPadContext*)context)->lsda;
}

_Unwind_Ptr _Unwind_GetRegionStart(struct _Unwind_Context* context) {
    (void)context;
    return 0;
}
