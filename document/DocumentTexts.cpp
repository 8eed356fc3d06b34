/*
 * Turns a document's name, path, folder and size into the texts a user sees. Names go from bytes
 * to QString and then through filename::shown().
 */
#include "document/DocumentTexts.h"

#include "core/Paths.h"
#include "document/core/ByteCountText.h"
#include "document/core/Document.h"
#include "platform/FileName.h"

#include <QLocale>

namespace documenttexts {

QString caption(const Document& document)
{
    return filename::shown(filename::fromBytes(document.name()));
}

QString shownPath(const Document& document)
{
    return filename::shown(filename::fromBytes(document.path()));
}

QString shownFolder(const Document& document)
{
    return filename::shown(filename::fromBytes(paths::folderPart(document.path())));
}

// With a comma as the separator, 32758 shows as "32,758 bytes".
QString byteCount(std::size_t bytes)
{
    return QString::fromStdString(
        documentfile::byteCountText(bytes, QLocale::system().groupSeparator().toStdString()));
}

} // namespace documenttexts
