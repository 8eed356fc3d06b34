/*
 * Puts the requests of the dialogs interface on screen as Qt dialogs and turns their outcome back
 * into the program's own answers. The shorthands fill a MessageRequest and hand it to whatever
 * current() returns; with nothing installed that is the QtDialogs object here, which builds its
 * box with messageBox() and runs it. File names are made showable on the way in, and a chosen one
 * is matched to its real bytes on the way out. The state shared between calls is the pointer
 * behind installed(), which install() sets and current() reads anew each time.
 */
#include "platform/Dialogs.h"

#include "core/Paths.h"
#include "platform/FileName.h"
#include "platform/FilterPatterns.h"
#include "platform/FontColourDialog.h"
#include "platform/PrintSystem.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWidget>

namespace dialogs {
namespace {

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    QMessageBox::StandardButtons result;
    if (buttons & Button::Ok)
        result |= QMessageBox::Ok;
    if (buttons & Button::Cancel)
        result |= QMessageBox::Cancel;
    if (buttons & Button::Yes)
        result |= QMessageBox::Yes;
    if (buttons & Button::No)
        result |= QMessageBox::No;
    // A set with none of the four buttons becomes OK, so the box still has a button to close it.
    return result ? result : QMessageBox::Ok;
}

Button fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Button::Ok;
    case QMessageBox::Cancel:
        return Button::Cancel;
    case QMessageBox::Yes:
        return Button::Yes;
    case QMessageBox::No:
        return Button::No;
    // toQt() puts only the four buttons above in a box; anything else that comes back counts as
    // Cancel, so a caller does not take it for consent.
    default:
        return Button::Cancel;
    }
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // kind added later. The return after the switch serves values outside the enum.
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// The toolkit's file dialog lists a name that is not UTF-8 with U+FFFD in
// it and would call the file it lists missing: a chosen name that does not
// exist as it stands is looked up among its folder's entries first.
class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The chosen file, its bytes found.
    QString chosen() const
    {
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : filename::fromToolkit(files.constFirst());
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        // Only the opening of a single file whose name is missing as it stands is handled here.
        // Saving, and a name that exists, go to Qt's own accept() below.
        if (fileMode() == ExistingFile && files.size() == 1 && !paths::exists(filename::toBytes(files.constFirst()))) {
            const std::string found = filename::toBytes(filename::fromToolkit(files.constFirst()));
            // The name counts only if the lookup led to something real, and a folder is not an
            // answer to an open request.
            if (paths::exists(found) && !paths::isFolder(found)) {
                // This goes past QFileDialog::accept() on purpose: its check would use the decoded
                // name, find no such file and keep the dialog open.
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};

class QtDialogs final : public Dialogs {
public:
    Button message(QWidget* parent, const MessageRequest& request) override
    {
        // The box is owned by a temporary that lives to the end of this statement, so it outlasts
        // exec() and is destroyed once the answer is known.
        return fromQt(messageBox(parent, request)->exec());
    }

    std::optional<FileAnswer> openFile(QWidget* parent, const FileRequest& request) override
    {
        return runFileDialog(parent, request, QFileDialog::AcceptOpen);
    }

    std::optional<FileAnswer> saveFile(QWidget* parent, const FileRequest& request) override
    {
        return runFileDialog(parent, request, QFileDialog::AcceptSave);
    }

    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override
    {
        FontColourDialog dialog(initial, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice();
    }

    std::optional<int> chooseFromList(QWidget* parent, const ChoiceRequest& request) override
    {
        QDialog dialog(parent);
        dialog.setWindowTitle(request.caption);
        // The widgets made with new belong to the dialog, which deletes them when it goes out of
        // scope.
        auto* list = new QListWidget(&dialog);
        list->addItems(request.items);
        list->setCurrentRow(request.current);
        auto* label = new QLabel(request.label, &dialog);
        // With the list as its buddy, an accelerator letter in the label moves the focus to the
        // list.
        label->setBuddy(list);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // Activating an entry, by a double click for instance, chooses it without a press of OK.
        QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(list);
        layout->addWidget(buttons);
        // OK with no current row, as in an empty list, counts as cancelled, so the caller never
        // gets -1 as an index.
        if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
            return std::nullopt;
        return list->currentRow();
    }

    bool print(QWidget* parent, QPrinter& printer) override
    {
        return PrintSystem::get().printDialog(parent, printer);
    }

    bool printerSetup(QWidget* parent, QPrinter& printer) override
    {
        return PrintSystem::get().printerSetupDialog(parent, printer);
    }

    ModalResult showModal(QDialog& dialog) override
    {
        const int result = dialog.exec();
        // Closing the window rejects a QDialog, so that comes back as Rejected too; Closed is not
        // returned from here.
        return result == QDialog::Accepted ? ModalResult::Accepted : ModalResult::Rejected;
    }

    void showModeless(QWidget& window) override
    {
        // For a window that is already open show() changes nothing; raise() and activateWindow()
        // bring it to the front and give it the keyboard.
        window.show();
        window.raise();
        window.activateWindow();
    }

private:
    static std::optional<FileAnswer> runFileDialog(QWidget* parent, const FileRequest& request,
                                                   QFileDialog::AcceptMode mode)
    {
        FileDialog dialog(parent, request.caption, filename::shown(request.initialDirectory));
        // Qt's own dialog is used rather than the desktop's, so the names listed and the check
        // made on them are the ones accept() above is written for.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The patterns are hidden because their case-blind form, such as "*.[tT][xX][tT]", is no
        // help to a reader.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(mode);
        // A name that exists is returned without a question; asking before overwriting is left to
        // the caller of saveFile().
        if (mode == QFileDialog::AcceptSave)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // accept() above tests for ExistingFile, so this mode also switches its lookup on. AnyFile
        // lets the user type a name that does not exist yet.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters = filterpatterns::qtNameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // The request counts from 1 and the list from 0: index 2 selects filters.at(1). An
            // index outside the list leaves the dialog's own first choice.
            const int index = request.filterIndex;
            if (index >= 1 && index <= filters.size())
                dialog.selectNameFilter(filters.at(index - 1));
        }
        if (!request.fileName.isEmpty())
            dialog.selectFile(filename::shown(request.fileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        FileAnswer answer;
        answer.path = dialog.chosen();
        // Back to counting from 1: the second filter is found at 1 and answered as 2. A filter
        // that is not found gives -1 + 1 = 0, and the index of the request is then returned
        // unchanged.
        answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        if (answer.filterIndex < 1)
            answer.filterIndex = request.filterIndex;
        return answer;
    }
};

// Returns a reference so that install() can assign through it; null stands for the real dialogs.
// As a local static the pointer is ready even if it is first used while other files' globals are
// being built.
Dialogs*& installed()
{
    static Dialogs* value = nullptr;
    return value;
}

Button ask(QWidget* parent, MessageKind kind, const QString& caption, const QString& text, Buttons buttons)
{
    MessageRequest request;
    request.kind = kind;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    return current().message(parent, request);
}

} // namespace

Dialogs& current()
{
    // Built at the first call, even when another implementation is installed. Callers should ask
    // current() again rather than keep the reference, which does not follow a later install().
    static QtDialogs real;
    return installed() ? *installed() : real;
}

// The object passed must stay alive until another one, or nullptr, is installed.
void install(Dialogs* dialogs)
{
    installed() = dialogs;
}

const QString kHeading = QStringLiteral("Wrenlet+");
const QString kHeadingRule = QStringLiteral("----------------");

QString headed(const QString& message)
{
    return kHeading + QLatin1Char('\r') + kHeadingRule + QLatin1Char('\r') + message;
}

HeadedText splitHeading(const QString& text)
{
    // This must match what headed() builds, character for character: 8 for the name, 16 hyphens
    // and two "\r", so 26 are cut off. A text with the name but no rule after it comes back whole,
    // as the message.
    const QString prefix = kHeading + QLatin1Char('\r') + kHeadingRule + QLatin1Char('\r');
    if (!text.startsWith(prefix))
        return {QString(), text};
    return {kHeading, text.mid(prefix.size())};
}

std::unique_ptr<QMessageBox> messageBox(QWidget* parent, const MessageRequest& request)
{
    // Texts name files: what the user sees of a name that is not UTF-8.
    const auto onScreen = [](const QString& lines) {
        QString text = filename::shown(lines);
        // The pairs go first: replacing "\r" alone at the start would turn "a\r\nb" into "a\n\nb",
        // with an empty line between.
        return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    };
    const HeadedText parts = splitHeading(request.text);
    auto box = std::make_unique<QMessageBox>(iconOf(request.kind), request.caption,
                                             onScreen(parts.heading.isEmpty() ? parts.message : parts.heading),
                                             toQt(request.buttons), parent);
    // Paths and words in a message are never markup.
    box->setTextFormat(Qt::PlainText);
    // Without a heading the message is already the main text, and the box has no informative text.
    if (!parts.heading.isEmpty()) {
        box->setInformativeText(onScreen(parts.message));
        // The format set on the box covers its main text only. Qt creates this label inside
        // setInformativeText(), so it can be looked up only afterwards; if no label has that name,
        // its format is left alone.
        if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
    }
    // Escape answers Cancel or No where the box offers them.
    if (request.buttons & Button::Cancel)
        box->setEscapeButton(QMessageBox::Cancel);
    else if (request.buttons & Button::No)
        box->setEscapeButton(QMessageBox::No);
    return box;
}

Button inform(QWidget* parent, const QString& text, const QString& caption)
{
    return ask(parent, MessageKind::Information, caption, text, Button::Ok);
}

Button confirm(QWidget* parent, const QString& text, Buttons buttons, const QString& caption)
{
    return ask(parent, MessageKind::Confirmation, caption, text, buttons);
}

Button warn(QWidget* parent, const QString& text, Buttons buttons, const QString& caption)
{
    return ask(parent, MessageKind::Warning, caption, text, buttons);
}

Button error(QWidget* parent, const QString& text, const QString& caption)
{
    return ask(parent, MessageKind::Error, caption, text, Button::Ok);
}

} // namespace dialogs
