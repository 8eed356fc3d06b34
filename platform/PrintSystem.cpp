#include "platform/PrintSystem.h"

#include "core/Errors.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

PrintSystem& PrintSystem::get()
{
    static PrintSystem* loaded = nullptr;
    if (loaded)
        return *loaded;
    // Beside the running program, wherever it was started from; the module
    // stays loaded for the rest of the run.
    const QByteArray path =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/" WRENLET_PRINT_MODULE));
    void* module = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    const auto entry = module ? reinterpret_cast<WrenletPrintSystemEntry>(::dlsym(module, kPrintSystemEntry)) : nullptr;
    if (!entry)
        throw WrenletError(std::string("Cannot load the print system: ") + ::dlerror());
    loaded = entry();
    return *loaded;
}
