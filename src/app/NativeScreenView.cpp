#include "app/NativeScreenView.h"

#include "app/DeckStateScreen.h"
#include "board/Board.h"
#include "player/PlayerModel.h"
#include "renderer/Renderer.h"
#include "renderer/host/RenderHost.h"

#include <QKeyEvent>

namespace vorn {

namespace {

// The platform's standard orange.
const QColor errorDotColor(255, 149, 0);
const QColor liveDotColor = QColor::fromRgbF(1.0f, 0.3f, 0.24f);

View errorDot()
{
    return Circle(AppearanceColor(errorDotColor))
        .frame(18.0, 18.0)
        .padding(36)
        .frame(FlexibleFrame {
            .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::bottomTrailing() });
}

View liveBanner(const QString &by, QSizeF screen)
{
    return HStack({ Circle(AppearanceColor(liveDotColor)).frame(16.0, 16.0),
                      Text(screenful(by + QStringLiteral(" is live"), 26, screen))
                          .font(Font::system(26, FontWeight::Semibold)),
                      Text(QStringLiteral("\u00B7 press Esc to end")).font(Font::system(26)).opacity(0.65) })
        .spacing(14)
        .alignment(VerticalAlignment::Center)
        .padding(EdgeInsets { 12, 26, 12, 26 })
        .background(Capsule(AppearanceColor(Qt::white).opacity(0.14)))
        .padding(EdgeInsets { 40, 0, 0, 0 })
        .foregroundStyle(AppearanceColor(Qt::white));
}

} // namespace

NativeScreenView::NativeScreenView(PlayerModel &model, const DevicePreset &preset, QWidget *parent)
    : ScaledScreenWidget(parent)
    , m_clock(model.clock())
    , m_screen(model, preset)
    , m_host(new RenderHost(this))
{
    m_host->setBackground(Qt::black);
    m_host->setContent([this] { return content(m_screen.state()); });
    m_host->installEventFilter(this);
    setFocusProxy(m_host);
    connect(&m_screen, &NativeScreen::stateChanged, this, &NativeScreenView::stateChanged);
    // Pictures on the cards arrive after the drawing that asked for them.
    connect(&ImagePipeline::shared(), &ImagePipeline::changed, m_host, &RenderHost::refresh);
}

void NativeScreenView::setPreset(const DevicePreset &preset)
{
    m_screen.setPreset(preset);
    m_host->refresh();
}

void NativeScreenView::setScale(double scale)
{
    m_host->setScale(scale);
}

void NativeScreenView::showEvent(QShowEvent *event)
{
    ScaledScreenWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_screen.start();
}

void NativeScreenView::resizeEvent(QResizeEvent *event)
{
    ScaledScreenWidget::resizeEvent(event);
    m_host->setGeometry(rect());
}

void NativeScreenView::stateChanged()
{
    const NativeScreenState &state = m_screen.state();
    updateLivePictures();
    if (!state.live)
        m_focused = false;
    else if (!m_focused)
        focusLiveSurface(); // the live surface takes the focus when it first shows
    updatePlayer();
    m_host->refresh();
}

void NativeScreenView::updatePlayer()
{
    const NativeScreenState &state = m_screen.state();
    if (state.live || deckStateScreen(state) != DeckStateScreen::CardPlayer) {
        m_player.reset();
        return;
    }
    if (m_player) {
        if (m_player->deck() != *state.native)
            m_player->setDeck(*state.native);
        return;
    }
    m_player = std::make_unique<DeckPlayer>(*state.native, m_clock);
    connect(m_player.get(), &DeckPlayer::changed, m_host, &RenderHost::refresh);
    connect(m_player.get(), &DeckPlayer::frameDue, m_host, qOverload<>(&RenderHost::update));
    // The player takes the keys from the moment it shows.
    m_host->setFocus(Qt::OtherFocusReason);
}

void NativeScreenView::updateLivePictures()
{
    const bool live = m_screen.state().live.has_value();
    if (live == bool(m_livePictures))
        return;
    m_livePictures.reset();
    if (!live)
        return;
    m_livePictures = std::make_shared<RemoteImageStates>(m_clock);
    connect(m_livePictures.get(), &RemoteImageStates::frame, m_host, qOverload<>(&RenderHost::update));
}

bool NativeScreenView::eventFilter(QObject *watched, QEvent *event)
{
    // The live surface and the card player act on key-down presses only: a held key of theirs
    // repeats nothing (a live session would post every repeat to the server), and the repeats of
    // other keys pass on. A key whose press the live surface took stays its own until released,
    // even once the session is over: a held Escape that ends the session must not go on to
    // leave demo mode through its repeats.
    const bool press = event->type() == QEvent::KeyPress;
    if (watched == m_host && (press || event->type() == QEvent::KeyRelease)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat()) {
            if (press && (takesKey(key->key()) || m_heldLiveKeys.contains(key->key())))
                return true;
        } else if (press && m_screen.state().live && NativeScreen::takesLiveKey(key->key())) {
            m_heldLiveKeys.insert(key->key());
        } else {
            m_heldLiveKeys.remove(key->key());
        }
    }
    return ScaledScreenWidget::eventFilter(watched, event);
}

bool NativeScreenView::takesKey(int key) const
{
    if (m_screen.state().live)
        return NativeScreen::takesLiveKey(key);
    return m_player && DeckPlayer::takesKey(key);
}

void NativeScreenView::focusLiveSurface()
{
    m_focused = true;
    m_host->setFocus(Qt::OtherFocusReason);
}

View NativeScreenView::content(const NativeScreenState &state)
{
    const DevicePreset &preset = m_screen.preset();
    const QSizeF screen(double(preset.width), double(preset.height));
    std::vector<View> layers { Rectangle(AppearanceColor(Qt::black)) };
    if (state.live)
        layers.push_back(liveSurface(*state.live, state.drawing));
    else
        layers.push_back(
            stateView(state, screen, m_player.get()).foregroundStyle(AppearanceColor(Qt::white)));
    if (state.error && state.deck)
        layers.push_back(errorDot());
    // Exactly the preset's size: the host's own size is the scaled screen rounded to whole pixels.
    if (screen.isEmpty())
        return ZStack(std::move(layers));
    return ZStack(std::move(layers)).frame(screen.width(), screen.height());
}

View NativeScreenView::liveSurface(const Deck::Live &live, const std::optional<LiveDrawing> &drawing)
{
    const QString by = live.by;
    return GeometryReader([drawing, by, pictures = m_livePictures](QSizeF size) {
        return ZStack(
            { LiveCanvas { drawing, by, size, pictures }.body(), liveBanner(by, size) }, Alignment::top());
    })
        .onTap([this] {
            focusLiveSurface();
            m_screen.sendKey(QStringLiteral("select"));
        })
        .onKeyPress([this](QKeyCombination key) { return m_screen.keyPress(key.key()); });
}

} // namespace vorn
