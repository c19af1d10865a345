#include "ui/widgets/card.h"

#include <QVBoxLayout>

#include "ui/theme.h"

namespace vorq {

Card::Card(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  // Style-sheet backgrounds are drawn for subclasses only with this attribute.
  setAttribute(Qt::WA_StyledBackground, true);
}

QVBoxLayout* Card::setColumnLayout(int padding, int spacing) {
  const int inner = padding >= 0 ? padding : Theme::kCardPadding;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(inner, inner, inner, inner);
  column->setSpacing(spacing);
  return column;
}

}  // namespace vorq
