/*
 * Builds the library's filter widgets, arranges them in wrapping groups and turns their current
 * state into a LibraryQuery on demand. The constructor creates every field, bundles related fields
 * with labelled() so the flow layout moves them as units, and wires each one's edit signal to the
 * single changed signal. query() keeps no state of its own: it reads the widgets afresh on each
 * call, so a listener can call it whenever changed fires. The date edits start disabled and are
 * enabled only while their checkboxes are ticked.
 */
#include "ui/library/library_filter_bar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "look/widgets/flow_layout.h"

namespace vorq {
namespace {

// Upper limit of both RPM spin boxes, so any RPM limit query() returns lies between 1 and 50,000.
constexpr int kHighestTargetRpm = 50'000;

// Packs the fields into one margin-free horizontal group so the flow layout wraps the group as a
// whole and never separates, for example, "Desde" from its date. An empty text adds no caption;
// the constructor uses this for groups without one.
QWidget* labelled(const QString& text, std::initializer_list<QWidget*> fields, QWidget* parent) {
  auto* group = new QWidget(parent);
  auto* row = new QHBoxLayout(group);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  if (!text.isEmpty()) {
    auto* label = new QLabel(text, group);
    // Gives the caption the same "variant" text property that the other secondary labels in the
    // library screens carry.
    label->setProperty("vorqText", QStringLiteral("variant"));
    row->addWidget(label);
  }
  for (QWidget* field : fields) {
    row->addWidget(field);
  }
  return group;
}

// Starts on today's date and disabled. The constructor enables it only while its checkbox is
// ticked, and query() reads the date only when that checkbox is checked.
QDateEdit* dateField(const char* objectName, const QString& accessibleName, QWidget* parent) {
  auto* field = new QDateEdit(QDate::currentDate(), parent);
  field->setObjectName(QString::fromLatin1(objectName));
  field->setAccessibleName(accessibleName);
  field->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  field->setCalendarPopup(true);
  field->setEnabled(false);
  return field;
}

// QSpinBox shows its special value text only at the range minimum, so the range starts at 0 to let
// that value mean "no limit".
QSpinBox* rpmField(const char* objectName, const QString& accessibleName, QWidget* parent) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(QString::fromLatin1(objectName));
  field->setAccessibleName(accessibleName);
  field->setRange(0, kHighestTargetRpm);
  field->setSingleStep(100);
  // 0 is "no limit", shown as the dash the screens use for a missing value.
  field->setSpecialValueText(QStringLiteral("—"));
  field->setMinimumWidth(92);
  return field;
}

// QDateTime built from a date and a time is local time, so the result is the local wall-clock
// moment. The milliseconds since the epoch are scaled by 1000, so 1 ms becomes 1000 µs.
std::int64_t microsecondsAt(const QDate& day, const QTime& time) {
  return QDateTime(day, time).toMSecsSinceEpoch() * 1000;
}

}  // namespace

// Every widget is created with this as parent, so Qt deletes them with the bar. The initializers
// follow the members' declaration order.
LibraryFilterBar::LibraryFilterBar(QWidget* parent)
    : QWidget(parent),
      _fromEnabled(new QCheckBox(QStringLiteral("Desde"), this)),
      _from(dateField("library-from-date", QStringLiteral("Desde"), this)),
      _toEnabled(new QCheckBox(QStringLiteral("Hasta"), this)),
      _to(dateField("library-to-date", QStringLiteral("Hasta"), this)),
      _device(new QLineEdit(this)),
      _text(new QLineEdit(this)),
      _onlyFaults(new QCheckBox(QStringLiteral("solo con fallos"), this)),
      _onlySaturation(new QCheckBox(QStringLiteral("solo con saturación"), this)),
      _minRpm(rpmField("library-min-rpm", QStringLiteral("RPM objetivo mínimas"), this)),
      _maxRpm(rpmField("library-max-rpm", QStringLiteral("RPM objetivo máximas"), this)) {
  setObjectName(QStringLiteral("library-filters"));
  _fromEnabled->setObjectName(QStringLiteral("library-from-enabled"));
  _toEnabled->setObjectName(QStringLiteral("library-to-enabled"));
  _device->setObjectName(QStringLiteral("library-device-filter"));
  _device->setPlaceholderText(QStringLiteral("Dispositivo"));
  _device->setAccessibleName(QStringLiteral("Dispositivo"));
  _device->setClearButtonEnabled(true);
  _device->setMinimumWidth(140);
  _text->setObjectName(QStringLiteral("library-text-filter"));
  _text->setPlaceholderText(QStringLiteral("Buscar en nombres de archivo y notas"));
  _text->setAccessibleName(QStringLiteral("Buscar en nombres de archivo y notas"));
  _text->setClearButtonEnabled(true);
  _text->setMinimumWidth(240);
  _onlyFaults->setObjectName(QStringLiteral("library-only-faults"));
  _onlySaturation->setObjectName(QStringLiteral("library-only-saturation"));

  // The flow layout wraps the groups onto extra rows when the bar is too narrow for one row.
  auto* flow = new FlowLayout(this, 16, 10);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setRowAlignment(Qt::AlignVCenter);
  // Even single fields go through labelled, so every flow item is a group widget with the same
  // zero margins.
  flow->addWidget(labelled({}, {_text}, this));
  flow->addWidget(labelled({}, {_device}, this));
  flow->addWidget(labelled({}, {_fromEnabled, _from, _toEnabled, _to}, this));
  flow->addWidget(
      labelled(QStringLiteral("RPM objetivo"), {_minRpm, new QLabel(QStringLiteral("a"), this), _maxRpm}, this));
  flow->addWidget(labelled({}, {_onlyFaults, _onlySaturation}, this));

  // Ticking a checkbox enables its date edit, and through the loop below it also emits changed, so
  // the new bound takes effect at once.
  connect(_fromEnabled, &QCheckBox::toggled, _from, &QWidget::setEnabled);
  connect(_toEnabled, &QCheckBox::toggled, _to, &QWidget::setEnabled);
  for (QCheckBox* box : {_fromEnabled, _toEnabled, _onlyFaults, _onlySaturation}) {
    connect(box, &QCheckBox::toggled, this, &LibraryFilterBar::changed);
  }
  for (QDateEdit* date : {_from, _to}) {
    connect(date, &QDateEdit::dateChanged, this, &LibraryFilterBar::changed);
  }
  for (QLineEdit* line : {_device, _text}) {
    // textChanged fires on every keystroke and when the clear button is used. The window is left
    // to decide how soon to run the query.
    connect(line, &QLineEdit::textChanged, this, &LibraryFilterBar::changed);
  }
  for (QSpinBox* rpm : {_minRpm, _maxRpm}) {
    connect(rpm, &QSpinBox::valueChanged, this, &LibraryFilterBar::changed);
  }
}

// Fields left unset keep LibraryQuery's defaults. Nothing here checks that From precedes To or
// that the RPM minimum is at most the maximum; each value is passed on as it stands.
LibraryQuery LibraryFilterBar::query() const {
  LibraryQuery query;
  if (_fromEnabled->isChecked()) {
    // The lower bound is local midnight at the start of the chosen day.
    query.fromUs = microsecondsAt(_from->date(), QTime(0, 0));
  }
  // Example: a To date of 10/03 gives local midnight of 11/03 minus 1 µs, so every timestamp on
  // 10/03, including sub-millisecond ones, falls inside the bound.
  if (_toEnabled->isChecked()) {
    // The last microsecond of that day.
    query.toUs = microsecondsAt(_to->date().addDays(1), QTime(0, 0)) - 1;
  }
  // Both texts are trimmed, so surrounding spaces never reach the query and a field holding only
  // spaces gives an empty string.
  query.device = _device->text().trimmed().toStdString();
  query.text = _text->text().trimmed().toStdString();
  query.onlyWithFaults = _onlyFaults->isChecked();
  query.onlyWithSaturation = _onlySaturation->isChecked();
  // Only a positive value sets a limit. The spin box minimum 0 leaves the field at its default.
  if (_minRpm->value() > 0) {
    query.minTargetRpm = _minRpm->value();
  }
  if (_maxRpm->value() > 0) {
    query.maxTargetRpm = _maxRpm->value();
  }
  return query;
}

}  // namespace vorq
