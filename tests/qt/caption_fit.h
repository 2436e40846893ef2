// Whether every caption of a window shows whole, measured as a person sees it: the text's width
// in the control's own font against the room that the control, where it stands, leaves the
// text. The room comes from the style (a button's contents, a radio button's or check box's
// text beside its indicator, a group box's frame, a list header's section label) or from the
// window around a label (the label's own contents, its holder's edge and the controls beside
// it), never from anything the font fitting itself was told.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace vantrel::testing {

namespace caption_fit {

// The room a button's style draws its text in, in the button's coordinates; an icon takes its
// part from the left.
inline QRect ButtonTextRoom(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QRadioButton*>(button) != nullptr) {
        contents = QStyle::SE_RadioButtonContents;
    } else if (qobject_cast<QCheckBox*>(button) != nullptr) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (auto* push = qobject_cast<QPushButton*>(button)) {
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (!option.icon.isNull())
        room.setLeft(room.left() + option.iconSize.width() + 4);
    return room;
}

// Where a label draws its text across, in its holder's coordinates: from the side of its
// contents that its alignment names, after its margin and indent.
inline std::pair<int, int> LabelTextSpan(QLabel* label, int width) {
    const int margin = label->margin();
    QRect contents = label->contentsRect().adjusted(margin, 0, -margin, 0);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2;
    const Qt::Alignment align =
        QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int left = contents.left();
    if (align & Qt::AlignRight) {
        left = contents.right() + 1 - width - std::max(indent, 0);
    } else if (align & Qt::AlignHCenter) {
        left = contents.left() + (contents.width() - width) / 2;
    } else {
        left += std::max(indent, 0);
    }
    return {label->x() + left, label->x() + left + width};
}

// Why a label's text does not show whole, or an empty text: it must fit the label's own
// contents, stay inside its holder and end before any control that stands on its line.
inline QString LabelCut(QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return {};
    const int width = QFontMetrics(label->font()).size(0, text).width();
    const auto [left, right] = LabelTextSpan(label, width);
    const QRect own = label->geometry();
    if (left < own.x() + label->contentsRect().left() ||
        right > own.x() + label->contentsRect().right() + 1) {
        return "wider than the label";
    }
    QWidget* holder = label->parentWidget();
    const QRect room = holder->contentsRect();
    if (left < room.left() || right > room.right() + 1)
        return "past the edge of " + holder->objectName();
    const QRect shown(left, own.y(), right - left, own.height());
    for (QWidget* beside : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (beside != label && !beside->isHidden() && beside->geometry().intersects(shown))
            return "under " + beside->objectName();
    }
    return {};
}

// The room a group box's style leaves its title: the title as the style places it must lie
// within the box's frame.
inline bool GroupTitleFits(QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    QStyle* style = box->style();
    const QRect title =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect frame =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const int width = QFontMetrics(box->font()).size(Qt::TextShowMnemonic, box->title()).width();
    return title.left() >= frame.left() && title.left() + width <= frame.right() + 1;
}

// The captions of a horizontal list header that its sections cut: a header elides what does
// not fit the label room the style gives each section.
inline QStringList HeaderCaptionsCut(QHeaderView* header) {
    QStringList cut;
    if (header->orientation() != Qt::Horizontal || header->isHidden() || !header->model())
        return cut;
    for (int s = 0; s < header->count(); ++s) {
        if (header->isSectionHidden(s))
            continue;
        QStyleOptionHeader option;
        option.initFrom(header);
        option.rect =
            QRect(header->sectionViewportPosition(s), 0, header->sectionSize(s), header->height());
        option.section = s;
        option.orientation = Qt::Horizontal;
        option.text = header->model()->headerData(s, Qt::Horizontal).toString();
        option.textAlignment = header->defaultAlignment();
        QFont font = header->font();
        if (const QVariant own = header->model()->headerData(s, Qt::Horizontal, Qt::FontRole);
            own.isValid()) {
            font = own.value<QFont>();
        }
        const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        if (QFontMetrics(font).size(Qt::TextShowMnemonic, option.text).width() > room.width())
            cut << header->parentWidget()->objectName() + " column: " + option.text;
    }
    return cut;
}

}  // namespace caption_fit

// The captions that do not show whole, as "name: text" with the reason.
inline QStringList CaptionsThatDoNotFit(QWidget* window) {
    using namespace caption_fit;
    QStringList bad;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button != nullptr && !button->text().isEmpty() &&
            (qobject_cast<QPushButton*>(widget) || qobject_cast<QRadioButton*>(widget) ||
             qobject_cast<QCheckBox*>(widget))) {
            const int width =
                QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text()).width();
            if (width > ButtonTextRoom(button).width())
                bad << button->objectName() + ": " + button->text();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (const QString why = LabelCut(label); !why.isEmpty())
                bad << label->objectName() + ": " + label->text() + " (" + why + ")";
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            if (!box->title().isEmpty() && !GroupTitleFits(box))
                bad << box->objectName() + ": " + box->title();
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            bad << HeaderCaptionsCut(header);
        }
    }
    return bad;
}

// The items of a menu or menu bar, as it is shown, whose text does not show whole: the ink
// drawn in an item's place must be as wide as the text's own ink in the menu's font, so a text
// cut by the menu's edge or left out of a bar that is too narrow is seen.
inline QStringList MenuItemsCut(QWidget* menu) {
    QStringList cut;
    const QImage image = menu->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        // The place of the item inside the frame that the menu draws around its items (styles
        // that report none still draw a line of one pixel).
        QRect place;
        int frame = 0;
        if (auto* bar = qobject_cast<QMenuBar*>(menu)) {
            place = bar->actionGeometry(action);
            frame = menu->style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, menu);
        } else {
            place = static_cast<QMenu*>(menu)->actionGeometry(action);
            frame = menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu);
        }
        frame = std::max(frame, 1);
        place &= menu->rect().adjusted(frame, frame, -frame, -frame);
        QString text = action->text();
        text.remove(QLatin1Char('&'));
        if (place.isEmpty()) {
            cut << text + " (not in the menu)";
            continue;
        }
        const int textInk = QFontMetrics(menu->font()).tightBoundingRect(text).width();
        const QRect pixels =
            QRectF(QPointF(place.topLeft()) * scale, QSizeF(place.size()) * scale).toRect();
        // Each row's most frequent colour in the item's place is its background (bars are
        // shaded from top to bottom); a column holds ink where it differs from that.
        std::vector<QRgb> background;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            std::map<QRgb, int> seen;
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                ++seen[image.pixel(x, y)];
            background.push_back(std::max_element(seen.begin(), seen.end(), [](auto a, auto b) {
                                     return a.second < b.second;
                                 })->first);
        }
        int first = -1, last = -1;
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            int differing = 0;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                differing += image.pixel(x, y) != background[y - pixels.top()] ? 1 : 0;
            if (differing > 0) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        // Anti-aliasing may leave a pixel column of a glyph's edge as plain background; ink
        // that reaches the frame runs on beyond it.
        constexpr int kEdges = 2;
        if (first < 0 || (last - first + 1) / scale < textInk - kEdges || last == pixels.right())
            cut << text;
    }
    return cut;
}

}  // namespace vantrel::testing
