/*
 * A tool button that opens a checkable menu of the offered panels at once and stays hidden while
 * none is offered. setChoices rebuilds the menu only when the offered list changes and otherwise
 * just syncs the check marks. Each action keeps its panel as int data and, when toggled, emits
 * panelToggled with that panel.
 */
#include "chart/widgets/chart_panel_menu_button.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

namespace vorq {

ChartPanelMenuButton::ChartPanelMenuButton(QWidget* parent) : QToolButton(parent), _menu(new QMenu(this)) {
  setObjectName(QStringLiteral("rpm-panels-button"));
  setText(QStringLiteral("Paneles"));
  setToolTip(QStringLiteral("Paneles bajo la gráfica"));
  setAccessibleName(QStringLiteral("Paneles"));
  setAutoRaise(true);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  _menu->setObjectName(QStringLiteral("rpm-panels-menu"));
  setMenu(_menu);
  hide();
}

void ChartPanelMenuButton::setChoices(const std::vector<ChartPanel>& offered, ChartPanelSet shown) {
  if (offered == _offered) {
    // Called again while an entry is being toggled: that entry must not be deleted under it.
    for (QAction* action : _menu->actions()) {
      // The blocker keeps this resync from emitting panelToggled again.
      const QSignalBlocker quiet(action);
      action->setChecked(shown.contains(static_cast<ChartPanel>(action->data().toInt())));
    }
    return;
  }
  _offered = offered;
  // Actions made by addAction belong to the menu, so clearing deletes them along with their
  // connections.
  _menu->clear();
  for (const ChartPanel panel : offered) {
    QAction* action = _menu->addAction(chartPanelTitle(panel));
    action->setObjectName(QStringLiteral("rpm-panel-option-") + QString::fromLatin1(chartPanelKey(panel)));
    action->setData(static_cast<int>(panel));
    action->setCheckable(true);
    action->setChecked(shown.contains(panel));
    // The panel is captured by value, so each action reports its own panel.
    connect(action, &QAction::toggled, this, [this, panel](bool checked) { emit panelToggled(panel, checked); });
  }
  // An empty offer hides the button; any offer shows it.
  setVisible(!offered.empty());
}

}  // namespace vorq
