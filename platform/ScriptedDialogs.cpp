#include "platform/ScriptedDialogs.h"

#include <QDialog>
#include <QMetaObject>
#include <QWidget>

using dialogs::Button;
using dialogs::FileAnswer;
using dialogs::FileRequest;
using dialogs::MessageRequest;
using dialogs::ModalResult;

ScriptedDialogs::ScriptedDialogs() = default;
ScriptedDialogs::~ScriptedDialogs() = default;

void ScriptedDialogs::answerMessage(Button button)
{
    Answer answer;
    answer.kind = Kind::Message;
    answer.button = button;
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::answerOpenFile(std::optional<FileAnswer> file)
{
    Answer answer;
    answer.kind = Kind::OpenFile;
    answer.file = std::move(file);
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::answerSaveFile(std::optional<FileAnswer> file)
{
    Answer answer;
    answer.kind = Kind::SaveFile;
    answer.file = std::move(file);
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::answerFontAndColour(std::optional<dialogs::FontChoice> choice)
{
    Answer answer;
    answer.kind = Kind::Font;
    answer.font = std::move(choice);
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::answerFont(std::optional<QFont> font)
{
    Answer answer;
    answer.kind = Kind::Font;
    // The colour is a placeholder until chooseFont() puts in the requested one; without a font the
    // answer stands for a cancelled dialog.
    if (font)
        answer.font = dialogs::FontChoice{*font, QColor()};
    answer.keepColour = true;
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::answerChoice(std::optional<int> index)
{
    Answer answer;
    answer.kind = Kind::Choice;
    answer.choice = index;
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::answerPrint(PrintStep step)
{
    Answer answer;
    answer.kind = Kind::Print;
    answer.print = std::move(step);
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::answerPrinterSetup(bool accepted)
{
    Answer answer;
    answer.kind = Kind::PrinterSetup;
    answer.accepted = accepted;
    m_answers.push_back(std::move(answer));
}

void ScriptedDialogs::answerModal(ModalStep step)
{
    Answer answer;
    answer.kind = Kind::Modal;
    answer.modal = std::move(step);
    m_answers.push_back(std::move(answer));
}

std::vector<MessageRequest> ScriptedDialogs::messages() const
{
    std::vector<MessageRequest> result;
    for (const Request& request : m_requests)
        if (request.kind == Kind::Message)
            result.push_back(request.message);
    return result;
}

// Drops both the record and the unused answers; onUnscripted stays set.
void ScriptedDialogs::clear()
{
    m_requests.clear();
    m_answers.clear();
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::take(Kind kind, const QString& description)
{
    // An answer of another kind stays at the front and holds back those behind it until a request
    // of its kind comes. With a save answer ahead of a message answer, a message is reported as
    // unscripted and both answers remain.
    if (m_answers.empty() || m_answers.front().kind != kind) {
        if (onUnscripted)
            onUnscripted(QStringLiteral("unscripted dialog: ") + description);
        return std::nullopt;
    }
    // Removed before the caller acts on it, so dialogs opened by a running step get the answers
    // that follow.
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

Button ScriptedDialogs::message(QWidget*, const MessageRequest& request)
{
    Request record;
    record.kind = Kind::Message;
    record.message = request;
    // Recorded before an answer is sought, so an unscripted request is listed too.
    m_requests.push_back(record);
    const auto answer = take(Kind::Message, QStringLiteral("message \"%1\": %2").arg(request.caption, request.text));
    return answer ? answer->button : Button::Cancel;
}

std::optional<FileAnswer> ScriptedDialogs::openFile(QWidget*, const FileRequest& request)
{
    Request record;
    record.kind = Kind::OpenFile;
    record.file = request;
    m_requests.push_back(record);
    const auto answer = take(Kind::OpenFile, QStringLiteral("open dialog in ") + request.initialDirectory);
    // An empty result covers both a missing answer and one scripted as cancelled; only the first
    // is reported.
    return answer ? answer->file : std::nullopt;
}

std::optional<FileAnswer> ScriptedDialogs::saveFile(QWidget*, const FileRequest& request)
{
    Request record;
    record.kind = Kind::SaveFile;
    record.file = request;
    m_requests.push_back(record);
    const auto answer = take(Kind::SaveFile, QStringLiteral("save dialog for ") + request.fileName);
    return answer ? answer->file : std::nullopt;
}

std::optional<dialogs::FontChoice> ScriptedDialogs::chooseFont(QWidget*, const dialogs::FontChoice& initial)
{
    Request record;
    record.kind = Kind::Font;
    record.font = initial;
    m_requests.push_back(record);
    auto answer = take(Kind::Font, QStringLiteral("font dialog"));
    if (!answer || !answer->font)
        return std::nullopt;
    // Only the request tells which colour the dialog was offered, so it is filled in now rather
    // than when the answer was scripted.
    if (answer->keepColour)
        answer->font->colour = initial.colour;
    return answer->font;
}

std::optional<int> ScriptedDialogs::chooseFromList(QWidget*, const dialogs::ChoiceRequest& request)
{
    Request record;
    record.kind = Kind::Choice;
    record.choice = request;
    m_requests.push_back(record);
    const auto answer = take(Kind::Choice, QStringLiteral("list \"%1\"").arg(request.caption));
    return answer ? answer->choice : std::nullopt;
}

bool ScriptedDialogs::print(QWidget*, QPrinter& printer)
{
    Request record;
    record.kind = Kind::Print;
    m_requests.push_back(record);
    const auto answer = take(Kind::Print, QStringLiteral("print dialog"));
    // Accepting needs a step that is set and returns true; the step gets the caller's own printer
    // and can set it up.
    return answer && answer->print && answer->print(printer);
}

bool ScriptedDialogs::printerSetup(QWidget*, QPrinter&)
{
    Request record;
    record.kind = Kind::PrinterSetup;
    m_requests.push_back(record);
    const auto answer = take(Kind::PrinterSetup, QStringLiteral("printer setup dialog"));
    return answer && answer->accepted;
}

ModalResult ScriptedDialogs::showModal(QDialog& dialog)
{
    Request record;
    record.kind = Kind::Modal;
    record.dialogName = dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                      : dialog.objectName();
    m_requests.push_back(record);
    auto answer = take(Kind::Modal, QStringLiteral("modal form ") + record.dialogName);
    dialog.show();
    ModalResult result = ModalResult::Rejected;
    // Without a usable step the form is rejected, and the caller gets Rejected as well.
    if (answer && answer->modal)
        result = answer->modal(dialog);
    else
        dialog.reject();
    // show() does not block and a step may return without closing the form, so one still visible
    // is hidden here.
    if (dialog.isVisible())
        dialog.hide();
    return result;
}

void ScriptedDialogs::showModeless(QWidget& window)
{
    Request record;
    record.kind = Kind::Modeless;
    record.dialogName = window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                                      : window.objectName();
    // No answer is taken, so a modeless window leaves the queue as it was.
    m_requests.push_back(record);
    window.show();
}
