/*
 * Runs a spell check inside a test and answers its questions from a script instead of a user. A
 * check loads text into a host window and starts the component; finish then delivers posted events
 * until the run waits, and hands the wait to the newest script registered for that component. The
 * script notes the word as soon as the wait is signalled, but its step, such as a button click in
 * the dialog, runs later, from finish. Results arrive through runFinished and collect in the host,
 * where finish reads the last one.
 */
#include "tests/spell/windows/SpellTestSupport.h"

#include "spell/ProgramDictionary.h"
#include "spell/TEnterEdit.h"
#include "tests/support/Found.h"
#include "tools/mkdct/DctBuilder.h"
#include "tools/mkdct/WordList.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <fstream>

const std::vector<std::string> kTestWords = {
    "a",     "alpha", "beta", "café", "cat",  "gamma", "he",    "held", "hell", "hello", "help", "hallo",
    "halo",  "hero",  "hole", "hollow", "is", "mat",   "on",    "sat",  "the",  "word",  "words",
};

void writeDictionary(const std::string& path, const std::vector<std::string>& words)
{
    std::string list;
    for (const std::string& word : words)
        list += word + "\n";
    const mkdct::Dictionary dictionary = mkdct::BuildDictionary(mkdct::ReadWordList(list).words);
    // Binary mode writes the dictionary's bytes as built, with no newline translation, and an
    // earlier file at path is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(dictionary.bytes.data(), static_cast<std::streamsize>(dictionary.bytes.size()));
}

SpellHost::SpellHost(QWidget* parent) : QWidget(parent)
{
    memo = new TextArea(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo);
    resize(480, 300);
    QObject::connect(&dlgSpell, &TSpellDlg::runFinished, this, [this](RunResult result) { results.push_back(result); });
}

namespace {

// The scripts now alive, oldest first. The pointers are not owned: the constructor adds one and
// the destructor takes it out, so RunScript::of never meets a destroyed script.
std::vector<RunScript*>& scripts()
{
    static std::vector<RunScript*> all;
    return all;
}

} // namespace

RunScript::RunScript(TSpellDlg& component) : m_component(&component)
{
    // With the component as context the connection ends if the component dies first; the
    // destructor ends it if the script goes first, because the lambda holds this.
    m_connection = QObject::connect(&component, &TSpellDlg::waitingForUser, &component, [this] { waiting(); });
    scripts().push_back(this);
}

RunScript::~RunScript()
{
    QObject::disconnect(m_connection);
    std::erase(scripts(), this);
}

RunScript* RunScript::of(const TSpellDlg& component)
{
    // Searched from the back, so a script built later for the same component takes over until it
    // is destroyed.
    for (auto it = scripts().rbegin(); it != scripts().rend(); ++it)
        if ((*it)->m_component == &component)
            return *it;
    return nullptr;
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
}

bool RunScript::answer()
{
    // Each wait adds one word, so the two counts tell whether a wait is still open: two words and
    // one answer leave one to give, two and two leave none.
    if (m_answered >= m_words.size() || !m_component)
        return false;
    ++m_answered;
    auto& dialog = static_cast<TMSSpellDlg&>(*m_component->dialog());
    // With no step left the failure is reported here and the dialog closed; true tells finish that
    // this wait has been dealt with.
    if (m_steps.empty()) {
        ADD_FAILURE() << "the run waits at \"" << m_words.back().toStdString() << "\" with no step left";
        found::child<QPushButton>(dialog, "btnClose")->click();
        return true;
    }
    // Taken off the queue before it runs, so that a step can append further steps without
    // disturbing itself.
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
    return true;
}

void SpellFixture::SetUp()
{
    WrenletFixture::SetUp();
    writeDictionary(dictionaryPath(), kTestWords);
}

void SpellFixture::TearDown()
{
    WrenletFixture::TearDown();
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

TMSSpellDlg& SpellFixture::dialogOf(TSpellDlg& component)
{
    return static_cast<TMSSpellDlg&>(*component.dialog());
}

RunResult SpellFixture::check(SpellHost& host, const QString& text)
{
    host.memo->loadText(text);
    host.show();
    return checkMemo(host);
}

RunResult SpellFixture::checkMemo(SpellHost& host)
{
    // A result at once means there is no run to drive; without one, the run goes on through posted
    // events and finish sees it to its end.
    if (const std::optional<RunResult> atOnce = host.dlgSpell.CheckControl(*host.memo))
        return *atOnce;
    return finish(host);
}

RunResult SpellFixture::finish(SpellHost& window)
{
    // A step or an event may destroy the window, so the loop tests this pointer again at each
    // turn.
    const QPointer<SpellHost> host(&window);
    // A step may leave the run waiting while what it started comes from the event queue.
    bool leftWaiting = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (host && host->dlgSpell.isRunning()) {
        // Tested between turns only, so a step that blocks is not cut short by it.
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the run does not end";
            host->dlgSpell.cancelRun();
            break;
        }
        if (!host->dlgSpell.isWaitingForUser()) {
            leftWaiting = false;
            handlePostedEvents();
            continue;
        }
        if (RunScript* script = RunScript::of(host->dlgSpell); script && script->answer()) {
            leftWaiting = false;
            continue;
        }
        // The first turn without an answer just handles events once; a second in a row is a
        // failure. A scan or an answer in between starts the count afresh.
        if (!leftWaiting) {
            leftWaiting = true;
            handlePostedEvents();
            continue;
        }
        ADD_FAILURE() << "the run waits with nothing to answer it";
        host->dlgSpell.cancelRun();
    }
    if (!host)
        return RunResult::Cancelled;
    if (host->results.empty()) {
        ADD_FAILURE() << "a run ended without its result";
        return RunResult::Cancelled;
    }
    // Results of the host's earlier runs stay in the list, so the newest is at the back.
    return host->results.back();
}

void SpellFixture::handlePostedEvents()
{
    QCoreApplication::sendPostedEvents();
    // The plain call above can hold back deletions asked for with deleteLater, so they are sent by
    // their event type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
