#pragma once

#include <QDialog>

#include <cstddef>
#include <memory>

class Document;
class FormStorage;
class QCheckBox;
class QFrame;
class QLabel;
class QTabWidget;
class SpeedBar;
class SpeedItem;

// The properties sheet of a document: its name, type, folder, size, three
// dates and the four file attributes. The sheet only shows: nothing in it
// changes the file, and its check boxes are read by no one. Its position is
// kept in [Properties] of the settings file.
class TfrmProperties : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 386;
    static constexpr int kClientHeight = 408;

    // The sheet of document, whose text takes bytes as saved. Reads the
    // file's date and attributes once, now.
    TfrmProperties(const Document& document, std::size_t bytes, QWidget* parent = nullptr);
    ~TfrmProperties() override;

    void btnOKClick();

protected:
    // Every way of closing the sheet keeps its position.
    void done(int result) override;

private:
    void createControls();
    void fill(const Document& document, std::size_t bytes);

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

    std::unique_ptr<FormStorage> strProperties;
};
