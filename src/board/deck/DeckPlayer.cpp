#include "board/deck/DeckPlayer.h"

#include "board/deck/Screenful.h"
#include "renderer/view/Views.h"

namespace vorn {

View DeckPlayer::body() const
{
    const QString name = deck.board ? deck.board->name : QStringLiteral("A board");
    const qsizetype cards = deck.cards ? qsizetype(deck.cards->size()) : 0;
    const QString count
        = cards == 1 ? QStringLiteral("1 card") : QString::number(cards) + QStringLiteral(" cards");
    return GeometryReader([name, count](QSizeF size) {
        return VStack({ Text(screenful(name, 80, size)).font(Font::system(80, FontWeight::Bold)),
                          Text(count).font(Font::system(36)).opacity(0.6) })
            .spacing(28)
            .multilineTextAlignment(HorizontalAlignment::Center)
            .frame(size.width(), size.height());
    });
}

} // namespace vorn
