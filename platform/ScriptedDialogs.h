#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

// The dialogs of a test: every request is recorded, and each is answered by
// the next scripted answer. A request without a fitting answer is reported
// through the failure handler and answered with Cancel or nothing, so a test
// never blocks on a real dialog.
class ScriptedDialogs final : public dialogs::Dialogs {
public:
    enum class Kind { Message, OpenFile, SaveFile, Font, Choice, Print, PrinterSetup, Modal, Modeless };

    struct Request {
        Kind kind = Kind::Message;
        dialogs::MessageRequest message; // Kind::Message
        dialogs::FileRequest file;       // Kind::OpenFile and Kind::SaveFile
        dialogs::FontChoice font;        // Kind::Font: the initial font and colour
        dialogs::ChoiceRequest choice;   // Kind::Choice
        QString dialogName;              // Kind::Modal, Kind::Modeless: object name or class
    };

    using ModalStep = std::function<dialogs::ModalResult(QDialog&)>;
    using PrintStep = std::function<bool(QPrinter&)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void answerMessage(dialogs::Button button);
    void answerOpenFile(std::optional<dialogs::FileAnswer> answer);
    void answerSaveFile(std::optional<dialogs::FileAnswer> answer);
    void answerFontAndColour(std::optional<dialogs::FontChoice> choice);
    // A font chosen, its colour left as the dialog offered it.
    void answerFont(std::optional<QFont> font);
    // The index of the entry chosen from a list, or nothing for Cancel.
    void answerChoice(std::optional<int> index);
    void answerPrint(PrintStep step);
    void answerPrinterSetup(bool accepted);
    // The step runs while the form is shown; it may click its buttons. Its
    // return value is the result of the showing.
    void answerModal(ModalStep step);

    const std::vector<Request>& requests() const { return m_requests; }
    // The message requests only, in order.
    std::vector<dialogs::MessageRequest> messages() const;
    std::size_t unusedAnswers() const { return m_answers.size(); }
    void clear();

    // Called with a description of each request that had no fitting answer.
    std::function<void(const QString&)> onUnscripted;

    dialogs::Button message(QWidget* parent, const dialogs::MessageRequest& request) override;
    std::optional<dialogs::FileAnswer> openFile(QWidget* parent, const dialogs::FileRequest& request) override;
    std::optional<dialogs::FileAnswer> saveFile(QWidget* parent, const dialogs::FileRequest& request) override;
    std::optional<dialogs::FontChoice> chooseFont(QWidget* parent, const dialogs::FontChoice& initial) override;
    std::optional<int> chooseFromList(QWidget* parent, const dialogs::ChoiceRequest& request) override;
    bool print(QWidget* parent, QPrinter& printer) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;
    dialogs::ModalResult showModal(QDialog& dialog) override;
    // Modeless windows need no answer: they are recorded and shown.
    void showModeless(QWidget& window) override;

private:
    struct Answer {
        Kind kind = Kind::Message;
        dialogs::Button button = dialogs::Button::None;
        std::optional<dialogs::FileAnswer> file;
        std::optional<dialogs::FontChoice> font;
        std::optional<int> choice;
        bool keepColour = false;
        bool accepted = false;
        PrintStep print;
        ModalStep modal;
    };

    // The next answer when it is of that kind; otherwise reports the request.
    std::optional<Answer> take(Kind kind, const QString& description);

    std::vector<Request> m_requests;
    std::deque<Answer> m_answers;
};
