/*
 * Provides the dictionary, host window and scripted answers that the spelling dialog tests share.
 * SpellFixture writes the word list into the program's folder before each test, and check() loads
 * a text, shows the window and starts the run. Each time the run waits, the component's signal
 * reaches RunScript::waiting(), which notes the word and queues the next step, usually a click on
 * a dialog button. A step has to be in the script before the wait it answers.
 */
#include "tests/spell/windows/SpellTestSupport.h"

#include "spell/ProgramDictionary.h"
#include "spell/TEnterEdit.h"
#include "tests/support/Found.h"
#include "tools/mkdct/DctBuilder.h"
#include "tools/mkdct/WordList.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>

const std::vector<std::string> kTestWords = {
    "a",     "alpha", "beta", "café", "cat",  "gamma", "he",    "held", "hell", "hello", "help", "hallo",
    "halo",  "hero",  "hole", "hollow", "is", "mat",   "on",    "sat",  "the",  "word",  "words",
};

// The words pass through ReadWordList as text, not straight to the builder, because that step
// lowers the case, sorts, and turns UTF-8 into single bytes: "é" becomes 0x82. kTestWords is not
// in order itself.
void writeDictionary(const std::string& path, const std::vector<std::string>& words)
{
    std::string list;
    for (const std::string& word : words)
        list += word + "\n";
    const mkdct::Dictionary dictionary = mkdct::BuildDictionary(mkdct::ReadWordList(list).words);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(dictionary.bytes.data(), static_cast<std::streamsize>(dictionary.bytes.size()));
}

SpellHost::SpellHost(QWidget* parent) : QWidget(parent)
{
    memo = new TextArea(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo);
    resize(480, 300);
}

RunScript::RunScript(TSpellDlg& component) : m_component(&component)
{
    m_connection = QObject::connect(&component, &TSpellDlg::waitingForUser, &component, [this] { waiting(); });
}

RunScript::~RunScript()
{
    // The handler holds a pointer to this script, so it must be cut off here in case the component
    // lives longer.
    QObject::disconnect(m_connection);
}

RunScript& RunScript::then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

RunScript& RunScript::ignore()
{
    return then([](TMSSpellDlg& dialog) { found::child<QPushButton>(dialog, "btnSkip")->click(); });
}

RunScript& RunScript::change(const QString& replacement)
{
    // The step runs later, so it keeps its own copy of the replacement. The text is set before the
    // click that uses it.
    return then([replacement](TMSSpellDlg& dialog) {
        dialog.SetReplacement(replacement);
        found::child<QPushButton>(dialog, "btnReplace")->click();
    });
}

RunScript& RunScript::changeAll(const QString& replacement)
{
    return then([replacement](TMSSpellDlg& dialog) {
        dialog.SetReplacement(replacement);
        found::child<QPushButton>(dialog, "btnReplaceAll")->click();
    });
}

RunScript& RunScript::add()
{
    return then([](TMSSpellDlg& dialog) { found::child<QPushButton>(dialog, "btnAdd")->click(); });
}

RunScript& RunScript::cancel()
{
    return then([](TMSSpellDlg& dialog) { found::child<QPushButton>(dialog, "btnClose")->click(); });
}

void RunScript::waiting()
{
    auto& dialog = static_cast<TMSSpellDlg&>(*m_component->dialog());
    m_words << found::child<TEnterEdit>(dialog, "edtCurWord")->text();
    Step step;
    if (m_steps.empty()) {
        ADD_FAILURE() << "the run waits at \"" << found::child<TEnterEdit>(dialog, "edtCurWord")->text().toStdString() << "\" with no step left";
        // Closing the dialog ends the run after the failure is noted; otherwise it would go on
        // waiting for an answer.
        step = [](TMSSpellDlg& waiting) { found::child<QPushButton>(waiting, "btnClose")->click(); };
    } else {
        step = std::move(m_steps.front());
        m_steps.pop_front();
    }
    const QPointer<TMSSpellDlg> guarded(&dialog);
    // The step runs from the event loop, after this signal handler has returned. With the dialog
    // as the timer's context, a dialog destroyed in the meantime drops the step.
    QTimer::singleShot(0, &dialog, [guarded, step] {
        if (guarded)
            step(*guarded);
    });
}

void SpellFixture::SetUp()
{
    WrenletFixture::SetUp();
    writeDictionary(dictionaryPath(), kTestWords);
}

void SpellFixture::TearDown()
{
    WrenletFixture::TearDown();
    // Comes after the base class has closed the windows, which may still use the dictionary. The
    // next test writes its own file in a new folder.
    programdictionary::release();
}

std::string SpellFixture::dictionaryPath() const
{
    return programDirectory() + "/ENGLISH.DCT";
}

std::string SpellFixture::userDictionaryPath() const
{
    return programDirectory() + "/CUSTOM.DIC";
}

QStringList SpellFixture::messageTexts() const
{
    QStringList texts;
    for (const dialogs::MessageRequest& message : m_dialogs.messages())
        texts << message.text;
    return texts;
}

// The component must already have a dialog, as the pointer is followed without a test.
TMSSpellDlg& SpellFixture::dialogOf(TSpellDlg& component)
{
    return static_cast<TMSSpellDlg&>(*component.dialog());
}

RunResult SpellFixture::check(SpellHost& host, const QString& text)
{
    host.memo->loadText(text);
    host.show();
    return host.dlgSpell.CheckControl(*host.memo);
}
