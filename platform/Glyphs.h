#pragma once

#include <QIcon>
#include <QString>

class QLabel;

// The program's glyphs (resources/icons/<name>.svg, drawn at the sizes the
// bars and buttons use when the program is built) shown in the colours of
// the application palette: the outline takes the button-text colour, or the
// disabled button-text colour when greyed, so that a glyph shows on a dark
// theme as on a light one. The accent colours that carry meaning (red for
// delete, green for a check) stay. The glyph is coloured anew whenever the
// palette has changed; a size the build did not draw is scaled from the
// nearest drawing.
namespace glyphs {

QIcon icon(const QString& name);
QIcon icon(const char* name);

// Shows the glyph as a picture of the given size in label, and draws it
// again when the label's palette changes.
void showPicture(QLabel& label, const QString& name, QSize size);

} // namespace glyphs
