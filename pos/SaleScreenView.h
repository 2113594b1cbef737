#pragma once
// What the sale engine shows, by component name: the sales screen maps each
// name to its widget (`edttotal`, `lbtotalqtde`, `aviso`, `status`,
// `lbtaxa_servicos`, ...), the touch screen's items form to its own, and a
// test records the texts. Names a screen does not have are ignored.
#include <QString>

enum class TextColor { Unchanged, Navy, Red, Green };

class SaleScreenView {
public:
    virtual ~SaleScreenView() = default;
    // The caption or text of a label, edit or button.
    virtual void ShowText(const QString& component, const QString& text, TextColor color = TextColor::Unchanged) = 0;
    virtual void ShowComponent(const QString& component, bool visible) = 0;
    // The picture of a button becomes that of an image component
    // (`btkit` with `Imagem_item` or `Imagem_cesta`).
    virtual void ShowGlyph(const QString& button, const QString& image) = 0;
    // The checkout scale stops being polled.
    virtual void StopScale() = 0;
    // Keeps a component's text and colour; RestoreText brings them back
    // (a title that shows the progress of a long step).
    virtual void KeepText(const QString& component) { (void)component; }
    virtual void RestoreText(const QString& component) { (void)component; }
    // The notice panel `pnaviso` over the whole window with `caption` in a
    // font of `points` (long work under way; the caller keeps the input
    // away meanwhile); HideNotice puts it away.
    virtual void ShowNotice(const QString& caption, int points)
    {
        (void)points;
        ShowText(QStringLiteral("pnaviso"), caption);
        ShowComponent(QStringLiteral("pnaviso"), true);
    }
    virtual void HideNotice() { ShowComponent(QStringLiteral("pnaviso"), false); }
};

// Where destination 1 of the sale total writes: the touch screen's items
// form `Tfrmitens` (installed by the touch screen while it is open).
SaleScreenView* TouchItemsView();
void SetTouchItemsView(SaleScreenView* view);
