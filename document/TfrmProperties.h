#pragma once

#include <QDialog>

#include <memory>

class FormStorage;
class QCheckBox;
class QFrame;
class QLabel;
class QTabWidget;
class SpeedBar;
class SpeedItem;
class TfrmEdit;

// The properties sheet of a document: its name, type, folder, size, three
// dates and the four file attributes. The sheet only shows: nothing in it
// changes the file, and its check boxes are read by no one. Its position is
// kept in [Properties] of the settings file.
class TfrmProperties : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 386;
    static constexpr int kClientHeight = 408;

    enum class Naming { Untitled, Named };

    // What the document window knows of its document.
    struct Values {
        QString name;        // the window caption
        QString sizeText;    // the byte count panel's caption
        QString pathCaption; // the path panel's caption: a blank, then the path
        bool modified = false;
        Naming naming = Naming::Named;
    };
    static Values valuesOf(const TfrmEdit& document);

    // Reads the file's date and attributes once, now.
    explicit TfrmProperties(const Values& values, QWidget* parent = nullptr);
    ~TfrmProperties() override;

    void btnOKClick();

    QTabWidget* nbkProperties = nullptr;
    QLabel* imgProperties = nullptr;
    QLabel* lblFilename = nullptr;
    QLabel *lblTypeName = nullptr, *lblType = nullptr;
    QLabel *lblLocationName = nullptr, *lblLocation = nullptr;
    QLabel *lblSizeName = nullptr, *lblSize = nullptr;
    QLabel *lblCreatedName = nullptr, *lblCreated = nullptr;
    QLabel *lblModifiedName = nullptr, *lblModified = nullptr;
    QLabel *lblAccessedName = nullptr, *lblAccessed = nullptr;
    QCheckBox *chkReadOnly = nullptr, *chkHidden = nullptr, *chkSystem = nullptr, *chkArchive = nullptr;
    QFrame *bvlProperties1 = nullptr, *bvlProperties2 = nullptr, *bvlProperties3 = nullptr;
    SpeedBar* barProperties = nullptr;
    SpeedItem* btnOK = nullptr;

protected:
    // Every way of closing the sheet keeps its position.
    void done(int result) override;

private:
    void createControls();
    void fill(const Values& values);

    std::unique_ptr<FormStorage> strProperties;
};
