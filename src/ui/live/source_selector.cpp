/*
 * Lets the user pick the telemetry source kind and, for the serial kind, a port. The choices leave
 * only as signals, and render() takes the shown state back from the caller, never from the widgets
 * themselves. The port combo is rebuilt from portEntries() only when its sorted, de-duplicated
 * list changes. _shownEntries mirrors the combo's items, so an index maps back to a port name.
 */
#include "ui/live/source_selector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

#include "look/widgets/flow_layout.h"
#include "ui/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/segmented_control.h"

namespace vorq {

QStringList portEntries(const QStringList& ports) {
  QStringList entries = ports;
  // QString's operator< compares UTF-16 code units: character order, not natural order.
  std::sort(entries.begin(), entries.end());
  // std::unique removes only adjacent duplicates, which the sort has brought together: {"COM3",
  // "COM1", "COM3"} gives {"COM1", "COM3"}.
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

SourceSelector::SourceSelector(QWidget* parent)
    : Card(parent),
      _kinds(new SegmentedControl(
          {
              {.text = QStringLiteral("Simulador"),
               .icon = IconName::science,
               .objectName = QStringLiteral("source-simulator-option")},
              {.text = QStringLiteral("Puerto serie"),
               .icon = IconName::usb,
               .objectName = QStringLiteral("source-serial-option")},
              {.text = QStringLiteral("Wi-Fi"),
               .icon = IconName::wifi,
               .objectName = QStringLiteral("source-wifi-option")},
          },
          0, this)),
      _portGroup(new QWidget(this)),
      _ports(new QComboBox(_portGroup)),
      _refreshButton(makeIconButton(IconName::refresh, QStringLiteral("Actualizar puertos"), _portGroup)),
      _noPorts(new QLabel(QStringLiteral("No se encontraron puertos serie"), _portGroup)) {
  setObjectName(QStringLiteral("source-selector"));
  _kinds->setObjectName(QStringLiteral("source-kind-selector"));
  _kinds->setAccessibleName(QStringLiteral("Origen de telemetría"));

  auto* portLabel = new QLabel(QStringLiteral("Puerto del XIAO"), _portGroup);
  portLabel->setFont(Theme::labelLarge());
  portLabel->setBuddy(_ports);
  _ports->setObjectName(QStringLiteral("serial-port-combo"));
  _ports->setFixedWidth(190);
  _ports->setAccessibleName(QStringLiteral("Puerto del XIAO"));
  _refreshButton->setObjectName(QStringLiteral("refresh-ports-button"));
  _noPorts->setObjectName(QStringLiteral("no-ports-text"));
  _noPorts->setProperty("vorqText", QStringLiteral("variant"));
  _noPorts->setFont(Theme::bodyMedium());

  auto* portRow = new QHBoxLayout(_portGroup);
  portRow->setContentsMargins(0, 0, 0, 0);
  portRow->setSpacing(8);
  portRow->addWidget(portLabel);
  portRow->addWidget(_ports);
  portRow->addWidget(_refreshButton);
  portRow->addWidget(_noPorts);

  auto* flow = new FlowLayout(this, 16, 8);
  flow->setContentsMargins(12, 8, 12, 8);
  flow->setRowAlignment(Qt::AlignVCenter);
  flow->addWidget(_kinds);
  flow->addWidget(_portGroup);

  connect(_kinds, &SegmentedControl::selectionChanged, this,
          [this](int index) { emit sourceChosen(static_cast<SourceKind>(index)); });
  connect(_ports, &QComboBox::activated, this, [this](int index) {
    // Maps the index through _shownEntries rather than reading the combo's text, and ignores any
    // index outside it.
    if (index >= 0 && index < _shownEntries.size()) emit portChosen(_shownEntries[index]);
  });
  connect(_refreshButton, &QToolButton::clicked, this, &SourceSelector::refreshRequested);
  // Starts from a neutral state: simulator selected, no ports and not running, which hides the
  // port group.
  render(SourceKind::simulator, {}, std::nullopt, false);
}

void SourceSelector::render(SourceKind kind, const QStringList& ports, const std::optional<QString>& selectedPort,
                            bool running) {
  _kinds->setSelectedIndex(static_cast<int>(kind));
  // While a source runs or a replay plays, the kind cannot change; the port controls are disabled
  // the same way below.
  _kinds->setEnabled(!running);

  const bool serial = kind == SourceKind::serial;
  _portGroup->setVisible(serial);
  // Other kinds return before the ports are touched, so the combo keeps the last serial list while
  // it is hidden.
  if (!serial) return;
  const QStringList entries = portEntries(ports);
  // Rebuilt only when the list itself changed, so an open drop-down is not disturbed.
  if (entries != _shownEntries) {
    const QSignalBlocker quiet(_ports);
    _ports->clear();
    _ports->addItems(entries);
    _shownEntries = entries;
  }
  // No selected port, or one missing from the list, gives -1, which leaves the combo with no
  // current item.
  const qsizetype selected = selectedPort ? _shownEntries.indexOf(*selectedPort) : -1;
  // The index is set only when it differs, and with signals blocked, so rendering never looks like
  // a user's choice.
  if (_ports->currentIndex() != selected) {
    const QSignalBlocker quiet(_ports);
    _ports->setCurrentIndex(static_cast<int>(selected));
  }
  _ports->setEnabled(!running);
  _refreshButton->setEnabled(!running);
  // With an empty list, the "no ports" text is shown next to the empty combo.
  _noPorts->setVisible(_shownEntries.isEmpty());
}

}  // namespace vorq
