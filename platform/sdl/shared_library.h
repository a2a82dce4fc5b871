#pragma once
// Libraries opened at run time rather than at start: their loading (and that of
// everything they bring) then happens on the thread that needs them, or only in
// the runs that need them, instead of before main.
#include <dlfcn.h>

#include <string>

namespace venmora {

// Opens `soname` for good (nothing bound from it may outlive it), or returns
// null with `error` naming `what` and why.
inline void* openSharedLibrary(const char* soname, const char* what, std::string& error) {
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        error = std::string("cannot load ") + what + ": " + (why ? why : soname);
    }
    return lib;
}

// Binds `fn` to the function `name` of `lib`; false when the library lacks it.
template <typename Fn>
bool bindFunction(void* lib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(lib, name));
    return fn != nullptr;
}

}  // namespace venmora
