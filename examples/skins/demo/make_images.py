#!/usr/bin/python3
"""Draws the demo skin's images into images/ (run: /usr/bin/python3 make_images.py).

The PNGs are committed; run this again after changing a drawing. Needs PyQt5 only and
no display. Nine-slice images are drawn at their smallest useful size: their corners
are the slices' margins named in style.json, and their centres stretch.

Every image is drawn twice: at 1x as NAME.png and at twice the pixels as NAME@2x.png,
the density variant that high-density screens show. Drawings are in logical pixels;
the painter's scale makes the variant.
"""
import math
import os
import sys

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

from PyQt5.QtCore import QPointF, QRectF, Qt
from PyQt5.QtGui import (QBrush, QColor, QFont, QGuiApplication, QImage, QLinearGradient,
                         QPainter, QPainterPath, QPen, QPolygonF)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")

# Palette shared with style.json.
INK = QColor("#5b6778")        # icons at rest
ACCENT = QColor("#2f6fdf")     # icons under the mouse, current item
WHITE = QColor("#ffffff")
SHADOW = 8                     # width of the window's drop shadow (page margin)
RADIUS = 10                    # corner radius of the window panel
SCALE = 1                      # device pixels per logical pixel of the images being drawn


def image(w, h):
    """An image of w x h logical pixels (SCALE times as many device pixels)."""
    img = QImage(w * SCALE, h * SCALE, QImage.Format_ARGB32_Premultiplied)
    img.fill(Qt.transparent)
    return img


def save(img, name):
    if SCALE != 1:
        base, ext = os.path.splitext(name)
        name = "%s@%dx%s" % (base, SCALE, ext)
    img.convertToFormat(QImage.Format_ARGB32).save(os.path.join(OUT, name), "PNG")


def painter(img):
    p = QPainter(img)
    p.setRenderHint(QPainter.Antialiasing)
    if SCALE != 1:
        p.scale(SCALE, SCALE)
    return p


def pen(color, width=1.6):
    pe = QPen(color, width)
    pe.setCapStyle(Qt.RoundCap)
    pe.setJoinStyle(Qt.RoundJoin)
    return pe


# ---- nine-slice backgrounds ------------------------------------------------------------

def window_frame():
    """Window panel with a soft shadow: margins SHADOW + RADIUS + 2 on every side."""
    side = 2 * (SHADOW + RADIUS + 2) + 4
    img = image(side, side)
    p = painter(img)
    panel = QRectF(SHADOW, SHADOW, side - 2 * SHADOW, side - 2 * SHADOW)
    # Shadow: stacked rounded outlines growing outward and fading, offset down by one.
    for i in range(SHADOW, 0, -1):
        alpha = int(38 * (1 - i / (SHADOW + 1)) ** 2) + 2
        p.setPen(Qt.NoPen)
        p.setBrush(QColor(16, 24, 40, alpha))
        r = panel.adjusted(-i, -i + 1, i, i + 1)
        p.drawRoundedRect(r, RADIUS + i, RADIUS + i)
    p.setCompositionMode(QPainter.CompositionMode_Source)
    p.setBrush(QColor("#ffffff"))
    p.setPen(Qt.NoPen)
    p.drawRoundedRect(panel, RADIUS, RADIUS)
    p.setCompositionMode(QPainter.CompositionMode_SourceOver)
    p.setBrush(Qt.NoBrush)
    p.setPen(QPen(QColor("#c9d1dc"), 1))
    p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), RADIUS - 0.5, RADIUS - 0.5)
    p.end()
    save(img, "window.png")


def strip(name, top_rounded, colors, line=None):
    """A bar across the panel with two rounded corners (top or bottom); margins RADIUS."""
    w, h = 2 * RADIUS + 4, 32 if top_rounded else 26
    img = image(w, h)
    p = painter(img)
    path = QPainterPath()
    r = QRectF(0, 0, w, h)
    if top_rounded:
        path.addRoundedRect(r.adjusted(0, 0, 0, RADIUS), RADIUS, RADIUS)
    else:
        path.addRoundedRect(r.adjusted(0, -RADIUS, 0, 0), RADIUS, RADIUS)
    clip = QPainterPath()
    clip.addRect(r)
    path = path.intersected(clip)
    g = QLinearGradient(0, 0, 0, h)
    g.setColorAt(0, QColor(colors[0]))
    g.setColorAt(1, QColor(colors[1]))
    p.fillPath(path, QBrush(g))
    if line:
        # One whole logical pixel row, at any scale.
        p.setRenderHint(QPainter.Antialiasing, False)
        y = h - 1 if top_rounded else 0
        x = RADIUS // 2 if not top_rounded else 0
        p.fillRect(QRectF(x, y, w - x, 1), QColor(line))
    p.end()
    save(img, name)


def close_hover(name, color):
    """Close button under the mouse: red, its top-right corner following the panel's."""
    w, h = 2 * RADIUS + 4, 32
    img = image(w, h)
    p = painter(img)
    path = QPainterPath()
    path.moveTo(0, 0)
    path.lineTo(w - RADIUS, 0)
    path.arcTo(QRectF(w - 2 * RADIUS, 0, 2 * RADIUS, 2 * RADIUS), 90, -90)
    path.lineTo(w, h)
    path.lineTo(0, h)
    path.closeSubpath()
    p.fillPath(path, QColor(color))
    p.end()
    save(img, name)


def button(name, top, bottom, border):
    """Rounded, gradient-filled button face: margins 6 on every side."""
    w, h = 16, 28
    img = image(w, h)
    p = painter(img)
    r = QRectF(0.5, 0.5, w - 1, h - 1)
    g = QLinearGradient(0, 0, 0, h)
    g.setColorAt(0, QColor(top))
    g.setColorAt(1, QColor(bottom))
    p.setBrush(QBrush(g))
    p.setPen(QPen(QColor(border), 1))
    p.drawRoundedRect(r, 5, 5)
    # A one-pixel highlight under the top edge gives the face some depth.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1))
    p.drawLine(QPointF(5, 1.5), QPointF(w - 5, 1.5))
    p.end()
    save(img, name)


def framed(name, w, h, radius, fill, border):
    """Flat face with a one-pixel border that follows its rounded corners."""
    img = image(w, h)
    p = painter(img)
    p.setBrush(QColor(fill))
    p.setPen(QPen(QColor(border), 1))
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius)
    p.end()
    save(img, name)


# ---- icons -----------------------------------------------------------------------------

def icon(name, size, draw, color):
    img = image(size, size)
    p = painter(img)
    draw(p, color)
    p.end()
    save(img, name)


def draw_new(p, c):
    p.setPen(pen(c))
    p.drawPolyline(QPolygonF([QPointF(12, 2.5), QPointF(4.5, 2.5), QPointF(4.5, 17.5),
                              QPointF(15.5, 17.5), QPointF(15.5, 6)]))
    p.drawPolyline(QPolygonF([QPointF(12, 2.5), QPointF(15.5, 6), QPointF(12, 6), QPointF(12, 2.5)]))
    p.drawLine(QPointF(10, 9), QPointF(10, 15))
    p.drawLine(QPointF(7, 12), QPointF(13, 12))


def draw_open(p, c):
    p.setPen(pen(c))
    p.drawPolyline(QPolygonF([QPointF(2.5, 16.5), QPointF(2.5, 4.5), QPointF(7.5, 4.5),
                              QPointF(9.5, 6.5), QPointF(15.5, 6.5), QPointF(15.5, 9)]))
    p.drawPolygon(QPolygonF([QPointF(2.5, 16.5), QPointF(5.5, 9.5), QPointF(18, 9.5), QPointF(15, 16.5)]))


def draw_save(p, c):
    p.setPen(pen(c))
    p.drawPolygon(QPolygonF([QPointF(3.5, 3.5), QPointF(14, 3.5), QPointF(16.5, 6), QPointF(16.5, 16.5),
                             QPointF(3.5, 16.5)]))
    p.drawRect(QRectF(6.5, 3.5, 6, 4))
    p.drawRect(QRectF(6, 11, 8, 5.5))


def draw_undo(p, c):
    p.setPen(pen(c))
    path = QPainterPath(QPointF(5, 8))
    path.cubicTo(QPointF(9, 4.5), QPointF(16.5, 5.5), QPointF(16.5, 11))
    path.cubicTo(QPointF(16.5, 14), QPointF(14, 16), QPointF(11, 16))
    p.drawPath(path)
    p.drawPolyline(QPolygonF([QPointF(4.5, 3.5), QPointF(4.5, 8.5), QPointF(9.5, 8.5)]))


def draw_redo(p, c):
    p.save()
    p.translate(20, 0)
    p.scale(-1, 1)
    draw_undo(p, c)
    p.restore()


def draw_export(p, c):
    p.setPen(pen(c))
    p.drawPolyline(QPolygonF([QPointF(7.5, 7.5), QPointF(4, 7.5), QPointF(4, 16.5),
                              QPointF(16, 16.5), QPointF(16, 7.5), QPointF(12.5, 7.5)]))
    p.drawLine(QPointF(10, 12), QPointF(10, 2.5))
    p.drawPolyline(QPolygonF([QPointF(6.5, 6), QPointF(10, 2.5), QPointF(13.5, 6)]))


def draw_settings(p, c):
    p.setPen(pen(c))
    center = QPointF(10, 10)
    teeth = QPolygonF()
    # Eight teeth: four points per tooth, two on the outer and two on the inner circle.
    for i in range(32):
        a = math.pi * 2 * i / 32
        r = 8 if (i // 2) % 2 == 0 else 5.6
        teeth.append(QPointF(10 + r * math.cos(a), 10 + r * math.sin(a)))
    p.drawPolygon(teeth)
    p.drawEllipse(center, 2.4, 2.4)


def draw_home(p, c):
    p.setPen(pen(c, 1.4))
    p.drawPolyline(QPolygonF([QPointF(1.5, 8), QPointF(8, 2), QPointF(14.5, 8)]))
    p.drawPolyline(QPolygonF([QPointF(3.5, 6.5), QPointF(3.5, 14), QPointF(12.5, 14), QPointF(12.5, 6.5)]))
    p.drawRect(QRectF(6.5, 9.5, 3, 4.5))


def draw_projects(p, c):
    p.setPen(pen(c, 1.4))
    p.drawRoundedRect(QRectF(2, 2, 5, 5), 1, 1)
    p.drawRoundedRect(QRectF(9, 2, 5, 5), 1, 1)
    p.drawRoundedRect(QRectF(2, 9, 5, 5), 1, 1)
    p.drawRoundedRect(QRectF(9, 9, 5, 5), 1, 1)


def draw_calendar(p, c):
    p.setPen(pen(c, 1.4))
    p.drawRoundedRect(QRectF(2, 3, 12, 11), 1.5, 1.5)
    p.drawLine(QPointF(2, 6.5), QPointF(14, 6.5))
    p.drawLine(QPointF(5, 1.5), QPointF(5, 4))
    p.drawLine(QPointF(11, 1.5), QPointF(11, 4))
    p.setPen(Qt.NoPen)
    p.setBrush(c)
    for x, y in ((5, 9.5), (8, 9.5), (11, 9.5), (5, 12), (8, 12)):
        p.drawEllipse(QPointF(x, y), 0.9, 0.9)


def draw_reports(p, c):
    p.setPen(pen(c, 1.4))
    p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5))
    # Bars two pixels wide on whole pixels, so that they stay crisp at this size.
    p.setPen(Qt.NoPen)
    p.setBrush(c)
    p.drawRect(QRectF(3, 9, 2, 4))
    p.drawRect(QRectF(7, 4, 2, 9))
    p.drawRect(QRectF(11, 7, 2, 6))


def draw_team(p, c):
    p.setPen(pen(c, 1.4))
    p.drawEllipse(QPointF(6, 5), 2.5, 2.5)
    p.drawArc(QRectF(1.5, 9, 9, 9), 0, 180 * 16)
    p.drawEllipse(QPointF(11.5, 5.5), 2, 2)
    path = QPainterPath(QPointF(11.5, 9.5))
    path.cubicTo(QPointF(13.5, 9.5), QPointF(14.8, 11), QPointF(14.8, 13.5))
    p.drawPath(path)


def draw_minimize(p, c):
    p.setPen(pen(c, 1.2))
    p.drawLine(QPointF(1, 5.5), QPointF(9, 5.5))


def draw_maximize(p, c):
    p.setPen(pen(c, 1.2))
    p.drawRect(QRectF(1.5, 1.5, 7, 7))


def draw_close(p, c):
    p.setPen(pen(c, 1.3))
    p.drawLine(QPointF(1.5, 1.5), QPointF(8.5, 8.5))
    p.drawLine(QPointF(8.5, 1.5), QPointF(1.5, 8.5))


def draw_app(p, c):
    g = QLinearGradient(0, 0, 16, 16)
    g.setColorAt(0, QColor("#6aa3ff"))
    g.setColorAt(1, QColor("#2f6fdf"))
    p.setPen(Qt.NoPen)
    p.setBrush(QBrush(g))
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 4, 4)
    p.setPen(pen(WHITE, 1.6))
    p.drawPolyline(QPolygonF([QPointF(4, 11.5), QPointF(4, 4.5), QPointF(8, 8.5),
                              QPointF(12, 4.5), QPointF(12, 11.5)]))


def draw_chevron(p, c):
    p.setPen(pen(c))
    p.drawPolyline(QPolygonF([QPointF(2.5, 4.5), QPointF(6, 8), QPointF(9.5, 4.5)]))


# ---- check boxes, radio buttons and avatars ----------------------------------------------

def check_box(name, fill, border, tick=False):
    """Check box face: a rounded square, with a white tick when checked."""
    img = image(16, 16)
    p = painter(img)
    p.setBrush(QColor(fill))
    p.setPen(QPen(QColor(border), 1))
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3)
    if tick:
        p.setBrush(Qt.NoBrush)
        p.setPen(pen(WHITE, 1.8))
        p.drawPolyline(QPolygonF([QPointF(4.5, 8.2), QPointF(7, 10.7), QPointF(11.6, 5.4)]))
    p.end()
    save(img, name)


def radio_button(name, fill, border, dot=None):
    """Radio button face: a ring, with a filled centre when selected."""
    img = image(16, 16)
    p = painter(img)
    p.setBrush(QColor(fill))
    p.setPen(QPen(QColor(border), 1))
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5)
    if dot:
        p.setPen(Qt.NoPen)
        p.setBrush(QColor(dot))
        p.drawEllipse(QPointF(8, 8), 3.6, 3.6)
    p.end()
    save(img, name)


def initials_avatar(name, size, text, top, bottom):
    """Round profile picture: a diagonal gradient disc with white initials."""
    img = image(size, size)
    p = painter(img)
    g = QLinearGradient(0, 0, size, size)
    g.setColorAt(0, QColor(top))
    g.setColorAt(1, QColor(bottom))
    p.setPen(Qt.NoPen)
    p.setBrush(QBrush(g))
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2))
    # Named, not the default family, so that the initials come out the same on every machine
    # that has the DejaVu fonts.
    font = QFont("DejaVu Sans")
    font.setPixelSize(20)
    font.setBold(True)
    p.setFont(font)
    p.setPen(WHITE)
    p.drawText(QRectF(0, 0, size, size), Qt.AlignCenter, text)
    p.end()
    save(img, name)


def person_avatar(name, size, back, figure):
    """Placeholder picture of a person: head and shoulders cut off by the round frame
    (proportions for 40 px)."""
    img = image(size, size)
    p = painter(img)
    disc = QPainterPath()
    disc.addEllipse(QRectF(0.5, 0.5, size - 1, size - 1))
    p.fillPath(disc, QColor(back))
    p.setPen(Qt.NoPen)
    p.setBrush(QColor(figure))
    p.drawEllipse(QPointF(size / 2, 14), 6.8, 6.8)
    p.setClipPath(disc)
    p.drawEllipse(QPointF(size / 2, 36), 14.55, 12.8)
    p.end()
    save(img, name)


def main():
    global SCALE
    app = QGuiApplication(sys.argv)  # noqa: F841 (fonts and painting need it)
    os.makedirs(OUT, exist_ok=True)
    for SCALE in (1, 2):
        draw_all()


def draw_all():

    window_frame()
    strip("caption.png", True, ("#24344f", "#1c2a40"))
    strip("statusbar.png", False, ("#f4f6f9", "#eef1f5"), line="#e0e5ec")
    close_hover("close_hover.png", "#e5484d")
    close_hover("close_pressed.png", "#c23a3f")
    button("button_primary.png", "#4a86f0", "#2f6adb", "#2a5fc4")
    button("button_primary_hover.png", "#5b93f5", "#3a77e6", "#2f66cf")
    button("button_primary_pressed.png", "#2f66cf", "#2b5cbc", "#264f9f")
    # Margins: radius + 1 (card 9, secondary buttons 6).
    framed("card.png", 24, 24, 8, "#ffffff", "#e3e8ef")
    framed("button_secondary.png", 16, 28, 5, "#ffffff", "#c9d2de")
    framed("button_secondary_hover.png", 16, 28, 5, "#f3f7fc", "#9fb4cf")
    framed("button_secondary_pressed.png", 16, 28, 5, "#e7eef7", "#9fb4cf")
    framed("button_secondary_disabled.png", 16, 28, 5, "#f6f8fb", "#e1e6ed")

    for name, draw in (("new", draw_new), ("open", draw_open), ("save", draw_save),
                       ("undo", draw_undo), ("redo", draw_redo), ("export", draw_export),
                       ("settings", draw_settings)):
        icon("tb_%s.png" % name, 20, draw, INK)
        icon("tb_%s_hot.png" % name, 20, draw, ACCENT)
    for name, draw in (("home", draw_home), ("projects", draw_projects), ("calendar", draw_calendar),
                       ("reports", draw_reports), ("team", draw_team)):
        icon("nav_%s.png" % name, 16, draw, INK)
        icon("nav_%s_hot.png" % name, 16, draw, ACCENT)
    for name, draw in (("minimize", draw_minimize), ("maximize", draw_maximize), ("close", draw_close)):
        icon("cap_%s.png" % name, 10, draw, QColor("#c5cfdd"))
        icon("cap_%s_hot.png" % name, 10, draw, WHITE)
    icon("app.png", 16, draw_app, ACCENT)
    icon("views_chevron.png", 12, draw_chevron, INK)
    icon("views_chevron_hot.png", 12, draw_chevron, ACCENT)

    check_box("settings_check_off.png", "#ffffff", "#aab4c3")
    check_box("settings_check_off_hot.png", "#f3f7fe", "#2f6fdf")
    check_box("settings_check_on.png", "#2f6fdf", "#2f6fdf", tick=True)
    check_box("settings_check_on_hot.png", "#2862cc", "#2459b8", tick=True)
    radio_button("settings_radio_off.png", "#ffffff", "#aab4c3")
    radio_button("settings_radio_off_hot.png", "#f3f7fe", "#2f6fdf")
    radio_button("settings_radio_on.png", "#ffffff", "#2f6fdf", dot="#2f6fdf")
    radio_button("settings_radio_on_hot.png", "#ffffff", "#2459b8", dot="#2459b8")
    initials_avatar("settings_avatar.png", 56, "AM", "#5b8def", "#2f5fc4")
    person_avatar("contacts_avatar.png", 40, "#dfe9fb", "#7fa3e6")


if __name__ == "__main__":
    main()
