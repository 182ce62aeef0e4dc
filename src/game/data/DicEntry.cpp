/*
 * Implements the insertion-ordered dictionary and the typed value from which data trees are built.
 * Dict stores its pairs in pItems and maps each key to its place there through pIndex, so both
 * must change together. DicEntry has a field for each kind, and type tells which one counts; the
 * accessors check it before handing out a reference. Copying an entry shares its nested dictionary
 * or list and does not clone it.
 */
#include "game/data/DicEntry.h"

namespace wk::game {

// ---- Dict ----

DicEntryPtr* Dict::Find(const std::string& key) {
    // The result points into pItems, so use it before the next Remove, Clear or Set of a new key,
    // which may move or destroy the pairs.
    auto it = pIndex.find(key);
    return it == pIndex.end() ? nullptr : &pItems[it->second].second;
}

const DicEntryPtr* Dict::Find(const std::string& key) const {
    auto it = pIndex.find(key);
    return it == pIndex.end() ? nullptr : &pItems[it->second].second;
}

const DicEntryPtr& Dict::operator[](const std::string& key) const {
    const DicEntryPtr* found = Find(key);
    if (!found) throw DataError("Key not found: " + key);
    return *found;
}

// Unlike std::map, this never inserts: an unknown key throws, and new keys go through Set.
DicEntryPtr& Dict::operator[](const std::string& key) {
    DicEntryPtr* found = Find(key);
    if (!found) throw DataError("Key not found: " + key);
    return *found;
}

void Dict::Set(const std::string& key, DicEntryPtr value) {
    // Replacing a value keeps the key's place: after setting A, B and then A again, A still comes
    // first.
    if (DicEntryPtr* found = Find(key)) {
        *found = std::move(value);
        return;
    }
    // The size before the append is the new pair's index, so this line has to precede the
    // emplace_back.
    pIndex.emplace(key, pItems.size());
    pItems.emplace_back(key, std::move(value));
}

bool Dict::Contains(const std::string& key) const { return pIndex.count(key) != 0; }

bool Dict::Remove(const std::string& key) {
    auto it = pIndex.find(key);
    if (it == pIndex.end()) return false;
    // Copied out because erasing the iterator on the next line invalidates it.
    size_t place = it->second;
    pIndex.erase(it);
    pItems.erase(pItems.begin() + static_cast<std::ptrdiff_t>(place));
    // Later pairs have moved down by one. Removing B from A, B, C puts C at place 1, and the loop
    // corrects its index from 2 to 1.
    for (size_t n = place; n < pItems.size(); ++n) pIndex[pItems[n].first] = n;
    return true;
}

void Dict::Clear() {
    pItems.clear();
    pIndex.clear();
}

// ---- DicEntry ----

DicEntry::DicEntry(bool aValue) : type(EntryType::BOOL), _b(aValue) {}
DicEntry::DicEntry(int32_t aValue) : type(EntryType::INT), _i(aValue) {}
DicEntry::DicEntry(float aValue) : type(EntryType::FLOAT), _f(aValue) {}
// There is a single floating-point kind, so a double is narrowed to float precision.
DicEntry::DicEntry(double aValue) : DicEntry(static_cast<float>(aValue)) {}
DicEntry::DicEntry(std::string aValue) : type(EntryType::STRING), _s(std::move(aValue)) {}
// Without this overload a string literal would convert to bool and make a BOOL entry. A null
// pointer becomes an empty string.
DicEntry::DicEntry(const char* aValue) : DicEntry(std::string(aValue ? aValue : "")) {}
DicEntry::DicEntry(DictPtr aValue) : type(EntryType::DICT), _d(std::move(aValue)) {}
DicEntry::DicEntry(ListPtr aValue) : type(EntryType::LIST), _l(std::move(aValue)) {}

// Copies only the field that type selects, and throws for a type outside the known kinds.
DicEntry::DicEntry(const DicEntry& anOther) : type(anOther.type) {
    switch (type) {
        case EntryType::BOOL: _b = anOther._b; break;
        case EntryType::INT: _i = anOther._i; break;
        case EntryType::FLOAT: _f = anOther._f; break;
        case EntryType::STRING: _s = anOther._s; break;
        case EntryType::DICT: _d = anOther._d; break;
        case EntryType::LIST: _l = anOther._l; break;
        default: throw DataError("Copy constructor: unknown type");
    }
}

DicEntry& DicEntry::operator=(const DicEntry& anOther) {
    if (this != &anOther) {
        // Copying first means that a throw leaves this entry unchanged. It also keeps the new
        // content alive if anOther sits inside the tree that this entry is about to release.
        DicEntry copy(anOther);
        type = copy.type;
        _b = copy._b;
        _i = copy._i;
        _f = copy._f;
        _s = std::move(copy._s);
        _d = std::move(copy._d);
        _l = std::move(copy._l);
    }
    return *this;
}

namespace {
void Expect(const DicEntry& anEntry, DicEntry::EntryType aType, const char* aKindName) {
    // The same wording serves every mismatch: reading an INT through b() reports "Got
    // uninitialized boolean".
    if (anEntry.type != aType) throw DataError(std::string("Got uninitialized ") + aKindName);
}
}  // namespace

// The non-const accessors return references so that callers can assign through them; this changes
// the value but never the kind.
bool& DicEntry::b() { Expect(*this, EntryType::BOOL, "boolean"); return _b; }
int32_t& DicEntry::i() { Expect(*this, EntryType::INT, "int"); return _i; }
float& DicEntry::f() { Expect(*this, EntryType::FLOAT, "float"); return _f; }
std::string& DicEntry::s() { Expect(*this, EntryType::STRING, "string"); return _s; }
DictPtr& DicEntry::d() { Expect(*this, EntryType::DICT, "dictionary"); return _d; }
ListPtr& DicEntry::l() { Expect(*this, EntryType::LIST, "list"); return _l; }
const bool& DicEntry::b() const { Expect(*this, EntryType::BOOL, "boolean"); return _b; }
const int32_t& DicEntry::i() const { Expect(*this, EntryType::INT, "int"); return _i; }
const float& DicEntry::f() const { Expect(*this, EntryType::FLOAT, "float"); return _f; }
const std::string& DicEntry::s() const { Expect(*this, EntryType::STRING, "string"); return _s; }
const DictPtr& DicEntry::d() const { Expect(*this, EntryType::DICT, "dictionary"); return _d; }
const ListPtr& DicEntry::l() const { Expect(*this, EntryType::LIST, "list"); return _l; }

bool DicEntry::IsComplexProp() const { return type == EntryType::DICT || type == EntryType::LIST; }

const char* EntryTypeName(DicEntry::EntryType aType) {
    switch (aType) {
        case DicEntry::EntryType::BOOL: return "BOOL";
        case DicEntry::EntryType::INT: return "INT";
        case DicEntry::EntryType::FLOAT: return "FLOAT";
        case DicEntry::EntryType::STRING: return "STRING";
        case DicEntry::EntryType::DICT: return "DICT";
        case DicEntry::EntryType::LIST: return "LIST";
    }
    // Reached only for a value outside the enumerators, as each case above returns.
    return "UNKNOWN";
}

}  // namespace wk::game
