#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

// File names are the bytes the system gives, mostly UTF-8 but not always.
// Inside the windows a name is a QString in which each byte that is not part
// of valid UTF-8 stands alone as the unpaired surrogate U+DC80..U+DCFF (no
// UTF-8 text decodes to one), so the name goes back to the system byte for
// byte. Every crossing between the two goes through here; only what is shown
// to the user turns those bytes into U+FFFD.
namespace filename {

QString fromBytes(std::string_view bytes);
std::string toBytes(const QString& name);

// The name as the user sees it: each byte held on its own shown as U+FFFD.
QString shown(const QString& name);

// True when the name is UTF-8 text as it stands (no byte held on its own),
// as a settings file must hold it.
bool isText(const QString& name);

// The name made absolute against the working folder, with "." parts, ".."
// parts and doubled "/" taken out; an empty name stays empty.
QString absolute(const QString& name);

// A name as the toolkit's file dialog gives it back: the toolkit decodes
// names lossily, so each part that does not exist as it stands is matched
// against its folder's entries decoded the same way, and takes the bytes of
// the one entry that matches (several that match are left as given).
QString fromToolkit(const QString& decoded);

// The local files named by a text/uri-list, in order: its "file:" lines,
// percent-decoded to their bytes. Comments and other schemes are skipped,
// and so are files on other hosts.
QStringList fromUriList(const QByteArray& list);

} // namespace filename
