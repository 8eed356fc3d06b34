#pragma once

#include <QString>

class QWidget;

namespace questions {

// The pages' questions: an information box with the program's heading and
// the buttons Yes and No. True when the answer is Yes.
bool askYesNo(QWidget* parent, const QString& message);

} // namespace questions
