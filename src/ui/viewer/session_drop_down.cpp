#include "ui/viewer/session_drop_down.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/theme.h"

namespace vorq {

SessionDropDown::SessionDropDown(QWidget* parent)
    : QWidget(parent), _label(new QLabel(QStringLiteral("Sesión"), this)), _entries(new QComboBox(this)) {
  _label->setFont(Theme::bodySmall());
  _label->setProperty("vorqText", QStringLiteral("variant"));
  _label->setBuddy(_entries);
  _entries->setObjectName(QStringLiteral("viewer-session-dropdown"));
  _entries->setAccessibleName(QStringLiteral("Sesión"));
  // A long session id must not widen the drop-down beyond its place in the file card.
  _entries->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  _entries->setMinimumContentsLength(8);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(_label);
  column->addWidget(_entries);
  setFixedWidth(kWidth);

  // `activated` is the user's pick only; programmatic changes emit nothing.
  connect(_entries, &QComboBox::activated, this, [this](int index) { emit sessionChosen(index); });
}

void SessionDropDown::setSessions(const VorqTelemetryFile& file) {
  QStringList entries;
  for (std::size_t i = 0; i < file.sessions.size(); ++i) {
    entries.append(QStringLiteral("%1 · %2").arg(i + 1).arg(QString::fromStdString(file.sessions[i].id)));
  }
  // Picking a session rebuilds the screen from inside this drop-down's own signal: leave its
  // entries alone unless they really change.
  QStringList current;
  for (int i = 0; i < _entries->count(); ++i) current.append(_entries->itemText(i));
  if (entries == current) return;
  const QSignalBlocker blocker(_entries);
  _entries->clear();
  _entries->addItems(entries);
}

void SessionDropDown::setSelectedIndex(int index) {
  const QSignalBlocker blocker(_entries);
  _entries->setCurrentIndex(index);
}

int SessionDropDown::count() const {
  return _entries->count();
}

int SessionDropDown::selectedIndex() const {
  return _entries->currentIndex();
}

QString SessionDropDown::entryText(int index) const {
  return _entries->itemText(index);
}

}  // namespace vorq
