#pragma once
// Field descriptors: one table per record class, so marshalling, Kopyala and
// tests walk the fields generically instead of repeating them.
#include <QString>
#include <span>
#include <variant>

namespace nervalo {

enum class FieldType { Text, Integer, Double, Boolean };

template <class R> struct RecordField {
    const char* name; // the F-prefixed wire name
    std::variant<QString R::*, qint32 R::*, double R::*, bool R::*> member;

    FieldType type() const { return static_cast<FieldType>(member.index()); }
};

// Copies every described field of `from` into `to` (a full value copy).
template <class R> void CopyFields(R& to, const R& from) {
    for (const RecordField<R>& f : R::Fields())
        std::visit([&](auto m) { to.*m = from.*m; }, f.member);
}

// A field F<Name> with its property getter <Name>() and setter Set<Name>.
#define NERVALO_PROP(Type, Name)                                                                             \
public:                                                                                                      \
    const Type& Name() const {                                                                               \
        return F##Name;                                                                                      \
    }                                                                                                        \
    void Set##Name(const Type& v) {                                                                          \
        F##Name = v;                                                                                         \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type F##Name

// One row of a record's field table, inside the record's own Fields().
#define NERVALO_FIELD(R, Name)                                                                               \
    RecordField<R> {                                                                                         \
        "F" #Name, &R::F##Name                                                                               \
    }

} // namespace nervalo
