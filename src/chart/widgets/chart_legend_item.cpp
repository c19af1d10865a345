/*
 * Paints one clickable legend entry and gives it its own accessibility interface. The constructor
 * registers, once per process, a factory that wraps every ChartLegendItem in LegendItemAccessible,
 * which reports the curve's visibility as the selected state and maps the press action to click().
 * setCurveVisible is the one place _visible changes: it renames the entry, announces the
 * selected-state change and repaints. paintEvent and sizeHint both use _labelFont, so the
 * struck-out hidden label is measured as it is drawn.
 */
#include "chart/widgets/chart_legend_item.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace vorq {

namespace {

constexpr int kHorizontalMargin = 5;
constexpr int kVerticalMargin = 3;
constexpr int kSwatchWidth = 18;
constexpr int kSwatchHeight = 3;
constexpr double kSwatchRadius = 2.0;
constexpr int kSwatchGap = 6;
constexpr double kHighlightRadius = 14.0;
constexpr double kHiddenOpacity = 0.38;
constexpr int kSmallBodyPixels = 12;

// Qt's own button interface reports pressed/checked states only; the legend entry also reports
// whether its curve is shown, as the selected state, and keeps the press action.
class LegendItemAccessible final : public QAccessibleWidget {
 public:
  // The Button role lets assistive tools offer the entry as something to press.
  explicit LegendItemAccessible(ChartLegendItem* item) : QAccessibleWidget(item, QAccessible::Button) {}

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    // Marked selectable every time, so an unselected entry reads as a hidden curve rather than one
    // without that state.
    state.selectable = true;
    state.selected = _item()->curveVisible();
    return state;
  }

  [[nodiscard]] QStringList actionNames() const override {
    // The press action is listed first, ahead of the widget's own actions.
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& actionName) override {
    if (actionName == pressAction()) {
      // Goes through the button's normal click path, so the owner sees it as a mouse click.
      _item()->click();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  }

 private:
  [[nodiscard]] ChartLegendItem* _item() const { return static_cast<ChartLegendItem*>(widget()); }
};

QAccessibleInterface* legendItemAccessibleFactory(const QString& className, QObject* object) {
  // The cheap class-name test comes first; the cast confirms the object, and any other object
  // returns null so other factories can answer.
  if (className == QLatin1String(ChartLegendItem::staticMetaObject.className())) {
    if (auto* item = qobject_cast<ChartLegendItem*>(object)) {
      return new LegendItemAccessible(item);
    }
  }
  return nullptr;
}

void installAccessibleFactoryOnce() {
  // Every entry's constructor calls this, but the factory is registered only on the first call,
  // even across threads.
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(legendItemAccessibleFactory); });
}

}  // namespace

ChartLegendItem::ChartLegendItem(const QColor& color, const QString& label, QWidget* parent)
    : QAbstractButton(parent), _color(color), _label(label) {
  installAccessibleFactoryOnce();
  setText(label);
  setCursor(Qt::PointingHandCursor);
  // Reachable with the keyboard; a click does not leave a focus highlight behind.
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The initial name matches the initial shown state, so it reads "Ocultar …".
  _updateAccessibleName();
}

void ChartLegendItem::setCurveVisible(bool visible) {
  // A repeated value sends no accessibility event and no repaint.
  if (visible == _visible) {
    return;
  }
  _visible = visible;
  _updateAccessibleName();
  // Only the selected flag is set: the event says which state changed, and clients read its new
  // value from state().
  QAccessibleStateChangeEvent event(this, [] {
    QAccessible::State changed;
    changed.selected = true;
    return changed;
  }());
  QAccessible::updateAccessibility(&event);
  update();
}

void ChartLegendItem::_updateAccessibleName() {
  setAccessibleName((_visible ? QStringLiteral("Ocultar ") : QStringLiteral("Mostrar ")) + _label);
}

QFont ChartLegendItem::_labelFont() const {
  QFont labelFont = font();
  labelFont.setPixelSize(kSmallBodyPixels);
  // Struck out while hidden; the same font feeds both sizing and painting.
  labelFont.setStrikeOut(!_visible);
  return labelFont;
}

QSize ChartLegendItem::sizeHint() const {
  const QFontMetricsF metrics(_labelFont());
  // Example: a label advance of 40.3 gives 10 + 18 + 6 + 40.3 = 74.3, rounded up to 75.
  const double width = kHorizontalMargin * 2 + kSwatchWidth + kSwatchGap + metrics.horizontalAdvance(_label);
  // Never shorter than the swatch, even with a tiny font.
  const double height = kVerticalMargin * 2 + std::max<double>(kSwatchHeight, metrics.height());
  return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void ChartLegendItem::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    // The label font is derived from font(), so the size hint changes and the layout must ask
    // again.
    updateGeometry();
  }
  QAbstractButton::changeEvent(event);
}

void ChartLegendItem::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The whole entry, highlight included, fades while its curve is hidden.
  painter.setOpacity(_visible ? 1.0 : kHiddenOpacity);

  const QColor textColor = palette().color(QPalette::WindowText);
  if (isDown() || underMouse() || hasFocus()) {
    QColor highlight = textColor;
    // A press shows twice the tint of hover or focus.
    highlight.setAlphaF(isDown() ? 0.16F : 0.08F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(highlight);
    painter.drawRoundedRect(QRectF(rect()), kHighlightRadius, kHighlightRadius);
  }

  const QRectF content =
      QRectF(rect()).adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
  // The swatch is centred vertically in the content area.
  const QRectF swatch(content.left(), content.center().y() - kSwatchHeight / 2.0, kSwatchWidth, kSwatchHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(_color);
  painter.drawRoundedRect(swatch, kSwatchRadius, kSwatchRadius);

  painter.setFont(_labelFont());
  painter.setPen(textColor);
  // The text starts after the swatch and gap, the same widths sizeHint adds.
  const QRectF textArea = content.adjusted(kSwatchWidth + kSwatchGap, 0, 0, 0);
  painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, _label);
}

}  // namespace vorq
