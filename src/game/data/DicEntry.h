#pragma once
// The variant value tree that the data texts are read into: DicEntry is one
// value (bool, int, float, string, dictionary or list); dictionaries and lists
// hold their entries by shared pointer, and an entry holding a dictionary or a
// list refers to that container, so copies of the entry share it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wk::game {

// Every failure of the data reader, the writer and the typed accessors.
class DataError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

struct DicEntry;
using DicEntryPtr = std::shared_ptr<DicEntry>;

// How deep dictionaries may nest when read or written; deeper trees (or a
// dictionary that contains itself) fail with a DataError instead of
// exhausting the stack.
inline constexpr int kMaxDataDepth = 64;

// Case-sensitive names to entries, iterated in the order in which each name
// was first stored. Storing under a present name replaces the value in place.
class Dict {
public:
    using Item = std::pair<std::string, DicEntryPtr>;

    DicEntryPtr* Find(const std::string& key);
    const DicEntryPtr* Find(const std::string& key) const;
    // Both throw DataError("Key not found: " + key) when the key is absent.
    const DicEntryPtr& operator[](const std::string& key) const;
    DicEntryPtr& operator[](const std::string& key);

    void Set(const std::string& key, DicEntryPtr value);
    bool Contains(const std::string& key) const;
    bool Remove(const std::string& key);
    size_t Size() const { return pItems.size(); }
    bool Empty() const { return pItems.empty(); }
    void Clear();

    // Iteration may change values; renaming a key through it is not allowed.
    std::vector<Item>::iterator begin() { return pItems.begin(); }
    std::vector<Item>::iterator end() { return pItems.end(); }
    std::vector<Item>::const_iterator begin() const { return pItems.begin(); }
    std::vector<Item>::const_iterator end() const { return pItems.end(); }

private:
    std::vector<Item> pItems;
    std::unordered_map<std::string, size_t> pIndex;  // key -> place in pItems
};

using DictPtr = std::shared_ptr<Dict>;
using List = std::vector<DicEntryPtr>;
using ListPtr = std::shared_ptr<List>;

struct DicEntry {
    enum class EntryType : int32_t { BOOL = 1, INT = 2, FLOAT = 3, STRING = 4, DICT = 5, LIST = 6 };

    explicit DicEntry(bool aValue);
    explicit DicEntry(int32_t aValue);
    explicit DicEntry(float aValue);
    explicit DicEntry(double aValue);  // stored as a 32-bit FLOAT
    explicit DicEntry(std::string aValue);
    explicit DicEntry(const char* aValue);
    explicit DicEntry(DictPtr aValue);  // refers to the dictionary, no copy
    explicit DicEntry(ListPtr aValue);  // refers to the list, no copy
    // A raw pointer would otherwise silently become a BOOL.
    template <class T>
    explicit DicEntry(T*) = delete;

    // Copies the kind and its one value; DICT and LIST share the container.
    // A source of no known kind fails with "Copy constructor: unknown type".
    DicEntry(const DicEntry& anOther);
    DicEntry& operator=(const DicEntry& anOther);

    template <class T>
    static DicEntryPtr Make(T&& aValue) {
        return std::make_shared<DicEntry>(std::forward<T>(aValue));
    }
    static DicEntryPtr MakeDict() { return Make(std::make_shared<Dict>()); }
    static DicEntryPtr MakeList() { return Make(std::make_shared<List>()); }

    // Typed access. Each fails with "Got uninitialized <kind>" when the entry
    // is of another kind; there is no conversion between kinds.
    bool& b();
    int32_t& i();
    float& f();
    std::string& s();
    DictPtr& d();
    ListPtr& l();
    const bool& b() const;
    const int32_t& i() const;
    const float& f() const;
    const std::string& s() const;
    const DictPtr& d() const;
    const ListPtr& l() const;

    // Store into one value field without any check; the kind stays as it is.
    void b(bool aValue) { _b = aValue; }
    void i(int32_t aValue) { _i = aValue; }
    void f(float aValue) { _f = aValue; }
    void s(std::string aValue) { _s = std::move(aValue); }
    void d(DictPtr aValue) { _d = std::move(aValue); }
    void l(ListPtr aValue) { _l = std::move(aValue); }

    // True for DICT and LIST.
    bool IsComplexProp() const;

    EntryType type;
    // The value fields; only the one of `type` is meaningful. Read them
    // through the accessors above.
    bool _b = false;
    int32_t _i = 0;
    float _f = 0.0f;
    std::string _s;
    DictPtr _d;
    ListPtr _l;
};

// "BOOL", "INT", "FLOAT", "STRING", "DICT", "LIST", or "UNKNOWN".
const char* EntryTypeName(DicEntry::EntryType aType);

}  // namespace wk::game
