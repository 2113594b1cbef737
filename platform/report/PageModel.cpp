/*
 * Searches a page's items in their order and joins documents into one run of pages.
 */
#include "platform/report/PageModel.h"

namespace qvreport {

// The pointers lead into `items` and hold only while it is unchanged.
std::vector<const PageItem*> Page::find(const QString& name) const
{
    std::vector<const PageItem*> found;
    for (const PageItem& item : items)
        if (item.name == name)
            found.push_back(&item);
    return found;
}

QStringList Page::texts() const
{
    QStringList all;
    for (const PageItem& item : items)
        if (item.kind == PageItemKind::Text)
            all << item.text();
    return all;
}

void PageDocument::append(const PageDocument& next)
{
    // All appended pages share one index: after a last page with 1 they get 2, whatever they had
    // before.
    const int index = pages.empty() ? 0 : pages.back().reportIndex + 1;
    for (Page page : next.pages) {
        page.reportIndex = index;
        pages.push_back(std::move(page));
    }
    if (title.isEmpty())
        title = next.title;
    if (keywords.isEmpty())
        keywords = next.keywords;
    if (previewCaption.isEmpty())
        previewCaption = next.previewCaption;
}

} // namespace qvreport
