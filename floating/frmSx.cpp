#include "floating/frmSx.h"

#include "core/Log.h"
#include "core/SecondTimer.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "floating/TrafficLight.h"
#include "platform/Clock.h"
#include "platform/DesktopSession.h"
#include "widgets/NumberList.h"
#include "widgets/Topmost.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace tavrin {

namespace {

QColor bgr(quint32 colour)
{
    return {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
}

void fill(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// How often the pointer is looked at, only while it is in the window's area without the window
// seeing it (hidden under it, or held by a grab).
constexpr int PointerLookMs = 100;

} // namespace

QSize timeTextSize(const QFont& face, const QPaintDevice* device)
{
    // The lines as any second of any day may show them: every digit the font's widest.
    const QFontMetrics metrics(face, device);
    QString lines = QStringLiteral("00-00-00\n00:00:00");
    lines.replace(u'0', widestDigit(metrics));
    return metrics.boundingRect(QRect(), Qt::AlignCenter, lines).size();
}

int fittedTimeFontSize(QFont face, QSize area, int largest, const QPaintDevice* device)
{
    // The rule in twips was made for a font with half-width digits; the font the desktop gives
    // for "宋体" may have wider ones.
    for (int points = largest; points > 1; --points) {
        face.setPointSize(points);
        const QSize text = timeTextSize(face, device);
        if (text.width() <= area.width() && text.height() <= area.height())
            return points;
    }
    return 1;
}

frmSx::frmSx(const Clock& clock, Ui& ui, DesktopSession& session, FloatingHost& host)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      m_clock(clock), m_ui(ui), m_session(session), m_host(host), m_options(FloatingOptions::defaults(0))
{
    setObjectName(QStringLiteral("frmSx"));
    setWindowTitle(LoadResText(Text::FloatingWindowTitle));
    // It shows beside the main window, which keeps the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Never the active window, where Qt shows its tooltips: the date and the grip's hint would
    // never appear.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    setMouseTracking(true);
    QFont face(QStringLiteral("宋体"));
    face.setPointSizeF(10.5);
    setFont(face);
    build();

    tm = new SecondTimer(ClockPhase(clock), this);
    connect(tm, &SecondTimer::timeout, this, &frmSx::clockStep);
    tm2 = new QTimer(this);
    tm2->setSingleShot(true);
    tm2->setInterval(PointerLookMs);
    connect(tm2, &QTimer::timeout, this, &frmSx::autoHideStep);
    tm4 = new QTimer(this);
    tm4->setInterval(PointerLookMs);
    connect(tm4, &QTimer::timeout, this, &frmSx::tick4);
}

frmSx::~frmSx() = default;

void frmSx::build()
{
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblBack = label("lblBack");
    lblBack->setAutoFillBackground(true);
    im = label("im");
    im->setScaledContents(true);
    im->setLineWidth(1);
    im->setAccessibleName(LoadResText(Text::MenuPicture));
    lblTime = label("lblTime");
    lblTime->setTextFormat(Qt::PlainText);
    lblTime->setAlignment(Qt::AlignCenter);
    lblSize = label("lblSize");
    lblSize->setCursor(Qt::SizeFDiagCursor);
    // Described, not named: a label's name is the text it shows, and the grip shows none.
    lblSize->setAccessibleDescription(LoadResText(Text::ResizeFloatingWindow));
    lblFlash = label("lblFlash");
    lblFlash->setAutoFillBackground(true);
    fill(lblFlash, QPalette::Window, Qt::black);
    lblFlash->hide();
    for (QLabel* control : {im, lblTime, lblSize})
        control->installEventFilter(this);
}

void frmSx::load(const SettingsFile& settings, quint32 windowColour)
{
    m_options = FloatingOptions::load(settings, windowColour);
    clockStep();
    m_toolTip.Create(this, true);
    m_toolTip.Add(lblSize, LoadResText(Text::ResizeFloatingWindow));
    m_toolTip.Add(lblTime, toolTipText());
    m_toolTip.Add(im, toolTipText());
    placeFromTwips(m_options.twips);
    setPicturePath(m_options.FloatingPicturePath);
    frmSxShengXiao();
}

void frmSx::unload(SettingsFile& settings)
{
    tm2->stop();
    tm4->stop();
    hide();
    m_options.twips = geometryTwips();
    m_options.save(settings);
}

void frmSx::resetToDefaults(quint32 windowColour)
{
    m_options = FloatingOptions::defaults(windowColour);
    m_picture = QPixmap();
    m_atEdge = false;
    placeFromTwips(m_options.twips);
    frmSxShengXiao();
    showAsChecked();
}

void frmSx::frmSxShengXiao()
{
    const bool docking = m_options.autoHide && canDock();
    raise();
    // Docked, the window stays above the others whatever "始终在上" says.
    setStaysOnTop(m_options.onTop || docking, this);
    tm2->stop();
    lblFlash->hide();
    if (!docking) {
        m_atEdge = false;
        m_dockScreen = nullptr;
        const QPoint to = pulledOnScreen(frameGeometry(), screenRect());
        if (to != pos())
            move(to);
    }
    applyColours();
    applyStyle();
    layout();
    updateClock();
    if (docking)
        autoHideStep();
}

void frmSx::applyColours()
{
    fill(this, QPalette::Window, bgr(m_options.frameColour));
    fill(lblBack, QPalette::Window, bgr(m_options.backgroundColour));
    QPalette time = lblTime->palette();
    time.setColor(QPalette::WindowText, bgr(m_options.textColour));
    time.setColor(QPalette::Window, bgr(m_options.textColour));
    lblTime->setPalette(time);
    fill(im, QPalette::WindowText, Qt::black);
}

void frmSx::applyStyle()
{
    if (m_options.style == StyleTimeTransparent) {
        // Only the characters stay; they show the text colour because the label is filled
        // with it.
        lblTime->show();
        lblTime->setAutoFillBackground(true);
        return;
    }
    clearMask();
    lblTime->setAutoFillBackground(false);
    switch (m_options.style) {
    case StyleTrafficLight:
        m_image = TrafficLightRed;
        lblTime->hide();
        break;
    case StyleTime:
        m_image = 0;
        lblTime->show();
        break;
    case StylePicture:
        m_image = -1;
        lblTime->hide();
        break;
    case StyleTimeAndPicture:
        m_image = -1;
        lblTime->show();
        break;
    default:
        break;
    }
}

void frmSx::layout()
{
    const int grip = pixels(FloatingTwips::Grip);
    lblSize->setGeometry(width() - grip, height() - grip, grip, grip);
    lblFlash->setGeometry(rect());
    const QRect inner = innerRect(size(), m_options.noFrame, pixels(FloatingTwips::Margin));
    lblBack->setGeometry(inner);
    im->setGeometry(inner);
    im->setFrameShape(m_options.noFrame ? QFrame::NoFrame : QFrame::Box);
    const double d = dpi();
    const int points = fittedTimeFontSize(
        font(), inner.size(),
        timeFontSize(QSize(pixelsToTwips(inner.width(), d), pixelsToTwips(inner.height(), d))), this);
    if (font().pointSize() != points) {
        QFont face = font();
        face.setPointSize(points);
        setFont(face);
    }
    lblTime->resize(lblTime->sizeHint());
    lblTime->move((width() - lblTime->width()) / 2, (height() - lblTime->height()) / 2);
    showImage();
    if (m_options.style == StyleTimeTransparent)
        regionStep();
}

void frmSx::showImage()
{
    m_imageStale = false;
    QPixmap picture;
    if (m_image >= TrafficLightRed) {
        const qreal ratio = devicePixelRatioF();
        picture = trafficLight(m_image, (im->contentsRect().size() * ratio).expandedTo(QSize(1, 1)));
        picture.setDevicePixelRatio(ratio);
    } else if (m_image < 0) {
        picture = m_picture;
    }
    if (picture.isNull())
        im->clear();
    else
        im->setPixmap(picture);
}

void frmSx::setLight(int id)
{
    // Only a shown traffic light changes; the picture is drawn at most once a second.
    if (!m_options.shown || m_options.style != StyleTrafficLight || id == m_image)
        return;
    m_image = id;
    // Docked, only the strip of the window is on the screen: it is drawn when it comes out.
    if (m_atEdge)
        m_imageStale = true;
    else
        showImage();
}

void frmSx::setPicturePath(const QString& path)
{
    m_options.FloatingPicturePath = path;
    m_picture = QPixmap();
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (!image.isNull()) {
        m_picture = QPixmap::fromImage(image);
        return;
    }
    qCWarning(lcFiles) << "The floating window's picture cannot be read:" << reader.errorString();
    // Said without waiting: the window goes on without its picture.
    const int text = QFileInfo::exists(path) ? Text::FloatingPictureInvalid : Text::FloatingPictureMissing;
    m_ui.notice(LoadResText(text).arg(QDir::toNativeSeparators(path)));
}

void frmSx::setOpacity(int value)
{
    setWindowOpacity(qBound(0, value, 255) / 255.0);
}

void frmSx::showAsChecked()
{
    if (!m_options.shown) {
        tm4->stop();
        hide();
    } else if (!isVisible() && !tm4->isActive()) {
        show();
    }
}

bool frmSx::canDock() const
{
    return !m_session.isWayland();
}

void frmSx::clockStep()
{
    const QDateTime now = m_clock.now();
    const QString text =
        now.toString(QStringLiteral("yy-MM-dd")) + u'\n' + now.toString(QStringLiteral("HH:mm:ss"));
    if (lblTime->text() != text) {
        lblTime->setText(text);
        const QSize fit = lblTime->sizeHint();
        if (fit != lblTime->size()) {
            lblTime->resize(fit);
            lblTime->move((width() - fit.width()) / 2, (height() - fit.height()) / 2);
        }
        if (m_options.style == StyleTimeTransparent)
            regionStep();
    }
    if (m_atEdge && m_options.flash && m_options.autoHide)
        lblFlash->setVisible(now.time().second() % 2 == 1);
}

QString frmSx::toolTipText() const
{
    const QDateTime now = m_clock.now();
    const QString dot = LoadResText(Text::ListSeparatorDot);
    const QString date = now.toString(QStringLiteral("yyyy")) + LoadResText(Text::YearUnit) +
                         now.toString(QStringLiteral("MM")) + LoadResText(Text::MonthUnit) +
                         now.toString(QStringLiteral("dd")) + LoadResText(Text::DayUnit) + dot +
                         LoadResText(Text::WeekdayPrefix) +
                         LoadResText(Text::WeekdayDigits).mid(now.date().dayOfWeek() - 1, 1);
    const QString remaining = m_host.remainingTime();
    return remaining.isEmpty() ? date : remaining + dot + date;
}

void frmSx::regionStep()
{
    // The two lines as the label centres them; the window keeps only their characters, so
    // the pointer reaches the windows below everywhere else.
    const QStringList lines = lblTime->text().split(u'\n');
    const QFont face = lblTime->font();
    const QFontMetrics metrics(face);
    QPainterPath path;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int x = lblTime->x() + (lblTime->width() - metrics.horizontalAdvance(lines[i])) / 2;
        path.addText(x, lblTime->y() + metrics.ascent() + int(i) * metrics.lineSpacing(), face, lines[i]);
    }
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.fillPath(path, Qt::color1);
    painter.end();
    const QRegion region(shape);
    // An empty region would take the mask away and show the whole window.
    if (!region.isEmpty() && region != mask())
        setMask(region);
}

void frmSx::updateClock()
{
    const bool flashing = m_atEdge && m_options.flash && m_options.autoHide;
    // Docked, the time is not on the screen; it is set again when the window comes out.
    const bool needed = isVisible() && ((!lblTime->isHidden() && !m_atEdge) || flashing);
    if (needed && !tm->isActive()) {
        clockStep();
        tm->start();
    } else if (!needed) {
        tm->stop();
        if (!flashing)
            lblFlash->hide();
    }
}

QScreen* frmSx::homeScreen() const
{
    if (QScreen* s = QGuiApplication::screenAt(frameGeometry().center()))
        return s;
    if (QScreen* s = screen())
        return s;
    return QGuiApplication::primaryScreen();
}

QRect frmSx::screenRect() const
{
    const QScreen* s = homeScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

double frmSx::dpi() const
{
    const QScreen* s = homeScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

int frmSx::pixels(int twips) const
{
    return twipsToPixels(twips, dpi());
}

void frmSx::placeFromTwips(const QRect& twips)
{
    // The dpi of the screen the saved place lies on: found at the first screen's dpi, then
    // measured at that screen's own.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double first = primary ? primary->logicalDotsPerInchY() : 96.0;
    const QScreen* there =
        QGuiApplication::screenAt(QPoint(twipsToPixels(twips.x(), first), twipsToPixels(twips.y(), first)));
    const double d = there ? there->logicalDotsPerInchY() : first;
    setGeometry(twipsToPixels(twips.x(), d), twipsToPixels(twips.y(), d),
                std::max(1, twipsToPixels(twips.width(), d)), std::max(1, twipsToPixels(twips.height(), d)));
}

QRect frmSx::geometryTwips() const
{
    const double d = dpi();
    const QRect g = frameGeometry();
    return {pixelsToTwips(g.x(), d), pixelsToTwips(g.y(), d), pixelsToTwips(g.width(), d),
            pixelsToTwips(g.height(), d)};
}

} // namespace tavrin
