#include "spell/ProgramDictionary.h"

#include "platform/Dialogs.h"
#include "spell/engine/ErrorBox.h"
#include "spell/engine/TDictionary.h"

#include <memory>

namespace programdictionary {
namespace {

std::unique_ptr<spell::TDictionary>& held()
{
    static std::unique_ptr<spell::TDictionary> dictionary;
    return dictionary;
}

} // namespace

spell::TDictionary* current()
{
    return held().get();
}

spell::TDictionary& create()
{
    if (!held()) {
        // The engine's own box (a programming fault) is an error box of the dialogs.
        spell::InstallErrorBox(
            [](std::string_view text) { dialogs::error(nullptr, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))); });
        held() = std::make_unique<spell::TDictionary>();
    }
    return *held();
}

void release()
{
    // Moved out first: the object is gone for every caller before it is destroyed.
    std::unique_ptr<spell::TDictionary> dictionary = std::move(held());
    dictionary.reset();
}

} // namespace programdictionary
