/*
 * Tests the record types and their JSON form. One helper fills every field of a login record
 * through the Fields() table of member pointers, and another compares two records field by field
 * the same way. The cases cover defaults, a Marshal then Unmarshal round trip, Kopyala copying,
 * null input, refusal of bad JSON with the offending name in the error, and records holding lists
 * or doubles. Because both helpers walk Fields(), a field added to the record is covered without
 * changing them.
 */
#include "records/RecordJson.h"
#include <QJsonArray>
#include <QTest>

using namespace nervalo;

namespace {
// Every field of a login record set to a value distinct from its default,
// texts left empty where `emptyTexts` says so.
TSonucBilgisi Filled(bool emptyTexts) {
    TSonucBilgisi r;
    // Field values start at 10 and rise by one per field, so each numeric field differs from its
    // default and from its neighbours; the first gets 10, the fifth 14.
    int n = 10;
    for (const auto& f : TSonucBilgisi::Fields()) {
        // Each field's member is a variant of pointers to members. The visitor learns the field's
        // type from the pointer and picks how to fill it at compile time.
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(r.*m)>;
                // Texts carry Turkish letters and the running number, so a lost character or two
                // swapped fields show up in the comparison.
                if constexpr (std::is_same_v<T, QString>)
                    r.*m = emptyTexts ? QString() : QStringLiteral("değer ığüşöç %1").arg(n);
                else if constexpr (std::is_same_v<T, bool>)
                    r.*m = true;
                else
                    r.*m = static_cast<T>(n);
            },
            f.member);
        ++n;
    }
    return r;
}

bool SameFields(const TSonucBilgisi& a, const TSonucBilgisi& b) {
    for (const auto& f : TSonucBilgisi::Fields())
        if (!std::visit([&](auto m) { return a.*m == b.*m; }, f.member))
            return false;
    return true;
}
} // namespace

class TestRecords final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshLoginRecordHasItsDefaults() {
        const TSonucBilgisi r;
        // The login record has 20 fields. The checks below pin the defaults that are not zero,
        // MusteriTipi and Version of 1, next to the zero and empty ones.
        QCOMPARE(TSonucBilgisi::Fields().size(), std::size_t{20});
        QCOMPARE(r.MusteriTipi(), 1);
        QCOMPARE(r.Version(), 1);
        QCOMPARE(r.Varmi(), false);
        QCOMPARE(r.CARINO(), 0);
        QVERIFY(r.ADI().isEmpty());
        QCOMPARE(TTusSonuclari().Goruldu(), 0);
        QCOMPARE(TMobilCariBilgisi().TLBAKIYE(), 0.0);
    }

    void loginRecordSurvivesTheWire_data() {
        QTest::addColumn<bool>("emptyTexts");
        QTest::newRow("texts set") << false;
        QTest::newRow("texts empty") << true;
    }
    void loginRecordSurvivesTheWire() {
        QFETCH(bool, emptyTexts);
        const TSonucBilgisi source = Filled(emptyTexts);
        // The second argument is the record id, written as "id" in the JSON beside the qualified
        // class name in "type".
        const QJsonObject json = Marshal(source, 7);
        QCOMPARE(json.value("type").toString(), QStringLiteral("baglantiu.TSonucBilgisi"));
        QCOMPARE(json.value("id").toInt(), 7);
        // All 20 fields are written under their stored names, which carry an F prefix.
        QCOMPARE(json.value("fields").toObject().size(), 20);
        QVERIFY(json.value("fields").toObject().contains("FBILGISAYARID"));
        const auto back = Unmarshal<TSonucBilgisi>(json);
        // Unmarshal gives an empty value for an absent record, so the presence check must come
        // before the dereference.
        QVERIFY(back);
        QVERIFY(SameFields(source, *back));
    }

    void kopyalaMakesAnIndependentCopy() {
        const TSonucBilgisi source = Filled(false);
        TSonucBilgisi copy;
        copy.Kopyala(source);
        QVERIFY(SameFields(source, copy));
        // Changing the copy must leave the source alone. The source is compared with a fresh fill
        // because the fill always gives the same values.
        copy.SetCARINO(999);
        copy.SetADI(QStringLiteral("BAŞKA"));
        QCOMPARE(source.CARINO(), Filled(false).CARINO());
        QCOMPARE(source.ADI(), Filled(false).ADI());

        TSiparisDipAyrinti dip;
        dip.SetSaticiNotu(QStringLiteral("not"));
        TSiparisDipAyrinti dipCopy;
        // The same independence check for another record type, clearing the copy's text this time.
        dipCopy.Kopyala(dip);
        dipCopy.SetSaticiNotu(QString());
        QCOMPARE(dip.SaticiNotu(), QStringLiteral("not"));
    }

    // JSON null decodes to no record, rather than to a default record or an error.
    void nullIsAnAbsentRecord() { QVERIFY(!Unmarshal<TSonucBilgisi>(QJsonValue(QJsonValue::Null))); }

    void badJsonIsRefusedWithAReason_data() {
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<QString>("reason");
        QJsonObject good = Marshal(TSonucBilgisi());
        // Builds a copy of a valid record with one field replaced, or removed when the value given
        // is Undefined.
        auto withField = [&](const char* name, QJsonValue v) {
            QJsonObject o = good;
            QJsonObject f = o.value("fields").toObject();
            if (v.isUndefined())
                f.remove(QLatin1String(name));
            else
                f.insert(QLatin1String(name), v);
            o.insert("fields", f);
            return QJsonValue(o);
        };
        QJsonObject wrongClass = good;
        wrongClass.insert("type", "baglantiu.TTusSonuclari");
        QTest::newRow("wrong class") << QJsonValue(wrongClass) << "TSonucBilgisi";
        QTest::newRow("not an object") << QJsonValue(3) << "TSonucBilgisi";
        // Each row names the text the error message must contain: the class for a wrong type or a
        // non-object, otherwise the offending field.
        QTest::newRow("missing field") << withField("FCARINO", QJsonValue::Undefined) << "FCARINO";
        QTest::newRow("text as number") << withField("FADI", 5) << "FADI";
        QTest::newRow("fraction as Integer") << withField("FCARINO", 1.5) << "FCARINO";
        // 3e10 is a whole number but lies above 2147483647, so it cannot be an Integer.
        QTest::newRow("Integer out of range") << withField("FCARINO", 3e10) << "FCARINO";
        QTest::newRow("number as Boolean") << withField("FVarmi", 1) << "FVarmi";
    }
    void badJsonIsRefusedWithAReason() {
        QFETCH(QJsonValue, json);
        QFETCH(QString, reason);
        try {
            Unmarshal<TSonucBilgisi>(json);
            // Reached only if Unmarshal returned without throwing.
            QFAIL("accepted");
        } catch (const MarshalError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
        }
    }

    void screenListKeepsItsScreens() {
        auto a = std::make_shared<TAcilisEkran>();
        a->SetSiraNo(3);
        a->SetResim(QStringLiteral("FFD8FF"));
        a->SetBaslik(QStringLiteral("Kampanya"));
        TAcilisEkranlariki list;
        // The second screen is default-constructed, so empty entries must survive the round trip
        // too.
        list.SetEkranlar({a, std::make_shared<TAcilisEkran>()});
        const auto back = Unmarshal<TAcilisEkranlariki>(Marshal(list));
        QVERIFY(back);
        QCOMPARE(back->Ekranlar().size(), 2);
        QCOMPARE(back->Ekranlar()[0]->SiraNo(), 3);
        QCOMPARE(back->Ekranlar()[0]->Resim(), QStringLiteral("FFD8FF"));
        QCOMPARE(back->Ekranlar()[0]->Baslik(), QStringLiteral("Kampanya"));
        QVERIFY(back->Ekranlar()[1]->Arama().isEmpty());
    }

    void customerCardCarriesDoubles() {
        TMobilCariBilgisi card;
        card.SetTLBAKIYE(-1234.56);
        card.SetCARINO(42);
        card.SetILCE(QStringLiteral("Çankaya"));
        const auto back = Unmarshal<TMobilCariBilgisi>(Marshal(card));
        QCOMPARE(back->TLBAKIYE(), -1234.56);
        QCOMPARE(back->CARINO(), 42);
        QCOMPARE(back->ILCE(), QStringLiteral("Çankaya"));
        // The customer card has 30 fields. Its negative double balance must keep its exact value
        // and sign through JSON.
        QCOMPARE(TMobilCariBilgisi::Fields().size(), std::size_t{30});
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
