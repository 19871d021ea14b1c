// The scroll thumb of a list controller: where the shown page stands in the order, and a page from where the
// user drags it. Both go by the order's step table, so neither counts the rows of the file.
#include <cmath>

#include "platform/browse/browse_manager.h"
#include "platform/browse/browse_manager_state.h"
#include "platform/ui/qt_text.h"

namespace platform::ui {
namespace {

// "PRM:PARAMETRE" and "PARAMETRE" name the same field.
std::string_view Bare(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace

const platform::store::KeyComponent* BrowseManager::ThumbComponent() const {
    if (order_ < 1 || impl_->steps[std::size_t(order_ - 1)] == nullptr || file_ == nullptr) {
        return nullptr;
    }
    const std::vector<platform::store::KeyComponent>* components = nullptr;
    if (impl_->swapped) {
        components = &*impl_->swapped;
    } else if (const auto* key = file_->Schema()->FindKey(impl_->keys[std::size_t(order_ - 1)])) {
        components = &key->components;
    }
    const std::size_t first = impl_->ranges.size();
    if (components == nullptr || components->size() <= first) {
        return nullptr;
    }
    const platform::store::KeyComponent& component = (*components)[first];
    const auto* field = FindField(*file_, component.field);
    return field != nullptr && field->IsText() ? &component : nullptr;
}

void BrowseManager::ShowThumbPlace(PageLoad how) {
    if (list_ == nullptr) {
        return;
    }
    const platform::store::KeyComponent* component = ThumbComponent();
    if (component == nullptr) {
        list_->ShowThumb(false);
        return;
    }
    if (!list_->ThumbShown()) {
        list_->ShowThumb(true);
    }
    const int range = BrowseList::ThumbRange();
    // A page that is not full shows every row there is: there is nowhere to drag to.
    const bool whole = int(queue_.size()) < PageSize();
    int place = 0;
    if (how == PageLoad::Last && !whole) {
        place = range;
    } else if (how != PageLoad::First && !whole) {
        std::string top;
        for (std::size_t i = 0; i < impl_->fields.size() && i < queue_.front().fields.size(); ++i) {
            if (SameName(Bare(impl_->fields[i].name), Bare(component->field))) {
                top = queue_.front().fields[i];
            }
        }
        double at = impl_->steps[std::size_t(order_ - 1)]->PlaceOf(top);
        if (component->descending) {
            at = 1.0 - at;
        }
        place = int(std::lround(at * range));
    }
    list_->SetThumbPlace(place, !whole);
}

void BrowseManager::OnThumb(int place) {
    const platform::store::KeyComponent* component = ThumbComponent();
    if (component == nullptr || list_ == nullptr) {
        return;
    }
    locatorText_.clear();
    const int range = BrowseList::ThumbRange();
    if (place <= 0) {
        selected_ = 0;
        return Load(PageLoad::First);
    }
    if (place >= range) {
        selected_ = PageSize() - 1;
        return Load(PageLoad::Last);
    }
    double at = double(place) / range;
    if (component->descending) {
        at = 1.0 - at;
    }
    // The page starts where a locator on the thumb's field would put it.
    const std::string field = locatorField_;
    const std::string value = locatorValue_;
    locatorField_ = component->field;
    locatorValue_ = impl_->steps[std::size_t(order_ - 1)]->TextAt(at);
    Load(PageLoad::Locate);
    locatorField_ = field;
    locatorValue_ = value;
}

} // namespace platform::ui
