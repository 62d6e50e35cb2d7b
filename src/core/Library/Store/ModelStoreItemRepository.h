#pragma once
// The Item repository over the opened store; it only keeps the store alive.
#include "core/Library/Store/ItemRepository.h"
#include "core/Library/Store/ModelContainer.h"

#include <memory>

namespace zuvo {

class ModelStoreItemRepository final : public ItemRepository {
public:
    explicit ModelStoreItemRepository(std::shared_ptr<ModelContainer> container) : container_(std::move(container)) {}

private:
    std::shared_ptr<ModelContainer> container_;
};

} // namespace zuvo
