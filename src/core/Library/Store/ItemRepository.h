#pragma once
// The repository of the vestigial Item record, which every schema version keeps
// but nothing of the application reads or writes. The environment holds one.
namespace zuvo {

class ItemRepository {
public:
    virtual ~ItemRepository() = default;
};

} // namespace zuvo
