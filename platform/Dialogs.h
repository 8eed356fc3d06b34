#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QMessageBox;
class QPrinter;
class QWidget;

// Every message box and dialog of the program goes through this one
// interface. The real implementation shows Qt dialogs; tests install a
// scripted one that records each request and answers from a script.
namespace dialogs {

enum class MessageKind { Information, Confirmation, Warning, Error, Plain };

enum class Button {
    None = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
};
Q_DECLARE_FLAGS(Buttons, Button)

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString caption;
    QString text; // lines separated by "\r", as the program builds them
    Buttons buttons = Button::Ok;
};

struct FileRequest {
    QString caption;
    QString filter; // "Description|pattern|Description|pattern..."
    int filterIndex = 1; // 1-based
    QString initialDirectory;
    QString fileName;
};

struct FileAnswer {
    QString path;
    int filterIndex = 1;
};

// A text font and the colour its text is shown in.
struct FontChoice {
    QFont font;
    QColor colour;
};

// A list to choose one entry from, the current one chosen at first.
struct ChoiceRequest {
    QString caption;
    QString label;
    QStringList items;
    int current = 0;
};

// What a modal form shown through the interface returned.
enum class ModalResult { Closed, Accepted, Rejected };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual Button message(QWidget* parent, const MessageRequest& request) = 0;
    virtual std::optional<FileAnswer> openFile(QWidget* parent, const FileRequest& request) = 0;
    virtual std::optional<FileAnswer> saveFile(QWidget* parent, const FileRequest& request) = 0;
    // The font dialog, with the text colour chosen beside it.
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) = 0;
    // The index of the entry chosen; nothing when the user cancelled.
    virtual std::optional<int> chooseFromList(QWidget* parent, const ChoiceRequest& request) = 0;
    // The print dialog and the printer-setup dialog work on the printer given.
    virtual bool print(QWidget* parent, QPrinter& printer) = 0;
    virtual bool printerSetup(QWidget* parent, QPrinter& printer) = 0;
    // One of the program's own modal forms (preferences, about, properties).
    virtual ModalResult showModal(QDialog& dialog) = 0;
    // A modeless window (find, replace, spelling, customise): shown and raised;
    // the call returns at once.
    virtual void showModeless(QWidget& window) = 0;
};

// The installed implementation; the real one unless a test installed another.
Dialogs& current();
// Installs an implementation (not owned); nullptr goes back to the real one.
void install(Dialogs* dialogs);

// "Wrenlet+", a line of sixteen hyphens and the message, separated by "\r":
// the heading that the program's own boxes carry.
QString headed(const QString& message);

// A box's text taken apart for the screen: the heading that headed() put
// before the message (empty when there is none) and the message itself.
struct HeadedText {
    QString heading;
    QString message;
};
HeadedText splitHeading(const QString& text);

// The box the real dialogs show for a request, not yet shown. The heading
// is the box's main text and the message its informative text: the line of
// hyphens, which a screen reader would read out, is not shown.
std::unique_ptr<QMessageBox> messageBox(QWidget* parent, const MessageRequest& request);

// Shorthands for the common boxes.
Button inform(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Information"));
Button confirm(QWidget* parent, const QString& text, Buttons buttons,
               const QString& caption = QStringLiteral("Confirm"));
Button warn(QWidget* parent, const QString& text, Buttons buttons = Button::Ok,
            const QString& caption = QStringLiteral("Warning"));
Button error(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("Error"));

} // namespace dialogs

Q_DECLARE_OPERATORS_FOR_FLAGS(dialogs::Buttons)
