#include "Dealers.h"
#include "records/RecordJson.h"
#include "records/baglanti.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <curl/curl.h>
#include <random>

namespace bench {

namespace {
enum class Step { Search, Add, Cart, Select, Order };

const char* const kSearches[] = {"FILTRE", "FREN", "AMORTISOR", "BUJI", "RENAULT", "TOYOTA", "YAG FILTRESI"};

double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

QJsonObject Login(int carino) {
    nervalo::TSonucBilgisi login;
    login.SetBILGISAYARID(QStringLiteral("DEMO-BAYI"));
    login.SetADI(QStringLiteral("BAYI"));
    login.SetSIFRE(QStringLiteral("1234"));
    login.SetSirano(1);
    login.SetCARINO(carino);
    login.SetMusteriTipi(3);
    login.SetSaticiNo(1);
    login.SetAKTIF(1);
    login.SetVarmi(true);
    return nervalo::Marshal(login);
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Keeps the session token from the sign-in answer's headers.
std::size_t KeepToken(char* data, std::size_t size, std::size_t count, void* target) {
    const std::string line(data, size * count);
    static const std::string name = "x-session-token:";
    if (line.size() > name.size() && std::equal(name.begin(), name.end(), line.begin(),
                                                [](char a, char b) { return a == std::tolower(b); })) {
        std::string value = line.substr(name.size());
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
            value.pop_back();
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
            value.erase(value.begin());
        *static_cast<std::string*>(target) = value;
    }
    return size * count;
}

// Every call needs a session. The simulated dealers share accounts, so they
// act through one staff session (staff may act for any account); a dealer's
// own session would tie him to one account. Empty when the sign-in failed.
std::string StaffSession(const LoadSettings& settings) {
    CURL* easy = curl_easy_init();
    const std::string url =
        (settings.url + QStringLiteral("/datasnap/TServerMethods1/BuyukGetir")).toStdString();
    const std::string body = R"({"params":["DEMO-MUDUR"]})";
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    std::string answer;
    std::string token;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(easy, CURLOPT_USERPWD, "MUDUR:1234");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, KeepToken);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &token);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
    if (settings.insecure) {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    curl_easy_perform(easy);
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    return token;
}

struct Dealer {
    int index = 0;
    int carino = 1;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string answer;
    std::string body;
    QString method;
    Step step = Step::Search;
    int round = 0;
    double sentAt = 0;
    double nextAt = 0;
    bool inFlight = false;
    int quantity = 0;
    int sirano = 0;
    QString tag;
    int tried = 0;
    int answered = 0;
    int preparedFor = -1; // the `answered` count `body` was prepared at: unchanged means a retry
};
} // namespace

class Engine final {
public:
    Engine(const LoadSettings& s, LoadResult& r)
        : settings_(s), result_(r), random_(12345),
          authorization_("Authorization: Bearer " + StaffSession(s)) {}

    void prepare(Dealer& d) {
        QJsonArray params;
        bool write = false;
        const QJsonObject login = Login(d.carino);
        switch (d.step) {
        case Step::Search:
            d.method = QStringLiteral("StokAraGetir");
            params = {QString::fromLatin1(kSearches[random_() % std::size(kSearches)]), login};
            break;
        case Step::Add:
            d.method = QStringLiteral("SepetEkle2");
            d.quantity = 1 + static_cast<int>(random_() % 5);
            params = {login, d.carino, 1 + static_cast<int>(random_() % 1000),
                      "",    "",       d.quantity,
                      20,    0.0,      0.0,
                      1,     0,        0.0,
                      0.0,   0.0};
            write = true;
            break;
        case Step::Cart:
            d.method = QStringLiteral("SepetVer2");
            params = {d.carino};
            break;
        case Step::Select:
            d.method = QStringLiteral("SepetSecimGuncelle");
            params = {d.sirano, 1};
            write = true;
            break;
        case Step::Order:
            d.method = QStringLiteral("SiparisKaydet");
            d.tag = QStringLiteral("load-%1-%2-%3").arg(settings_.runId).arg(d.index).arg(d.round);
            result_.attemptedOrders << d.tag;
            params = {login, d.carino, 1, 1, d.tag, 1, 1};
            write = true;
            break;
        }
        d.body = QJsonDocument(QJsonObject{{QStringLiteral("params"), params}})
                     .toJson(QJsonDocument::Compact)
                     .toStdString();
        curl_slist_free_all(d.headers);
        d.headers = curl_slist_append(nullptr, "Content-Type: application/json");
        d.headers = curl_slist_append(d.headers, "Expect:");
        d.headers = curl_slist_append(d.headers, authorization_.c_str());
        if (write)
            d.headers = curl_slist_append(
                d.headers, ("Idempotency-Key: " + QUuid::createUuid().toString(QUuid::WithoutBraces))
                               .toUtf8()
                               .constData());
    }

    void send(Dealer& d) {
        const std::string url =
            (settings_.url + QStringLiteral("/datasnap/TServerMethods1/") + d.method).toStdString();
        curl_multi_remove_handle(multi_, d.easy);
        curl_easy_setopt(d.easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(d.easy, CURLOPT_HTTPHEADER, d.headers);
        curl_easy_setopt(d.easy, CURLOPT_POSTFIELDS, d.body.c_str());
        curl_easy_setopt(d.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(d.body.size()));
        d.answer.clear();
        d.sentAt = Now();
        d.inFlight = true;
        curl_multi_add_handle(multi_, d.easy);
    }

    void finished(Dealer& d, CURLcode code) {
        d.inFlight = false;
        ++d.tried;
        long status = 0;
        curl_easy_getinfo(d.easy, CURLINFO_RESPONSE_CODE, &status);
        const double ms = Now() - d.sentAt;
        if (code != CURLE_OK || status == 502 || status == 503 || status == 504) {
            ++result_.errors[code != CURLE_OK ? QStringLiteral("transport: %1").arg(curl_easy_strerror(code))
                                              : QStringLiteral("HTTP %1").arg(status)];
            d.nextAt = Now() + 200; // the same request again, with the same key
            return;
        }
        ++d.answered;
        result_.methods[d.method].ms.push_back(ms);
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(d.answer)).object();
        if (d.answer.find("locked") != std::string::npos)
            ++result_.lockedAnswers;
        if (status != 200) {
            const QString errorClass =
                json.value(QStringLiteral("error")).toObject().value(QStringLiteral("class")).toString();
            ++result_.errors[QStringLiteral("%1 %2 (%3)").arg(status).arg(errorClass, d.method)];
        }
        advance(d, status == 200, json);
        d.nextAt = Now() + settings_.thinkMs * (0.5 + (random_() % 1000) / 1000.0);
    }

    void advance(Dealer& d, bool ok, const QJsonObject& json) {
        switch (d.step) {
        case Step::Search:
            d.step = Step::Add;
            break;
        case Step::Add:
            if (ok)
                result_.quantityAdded += d.quantity;
            d.step = Step::Cart;
            break;
        case Step::Cart: {
            const QJsonObject table = json.value(QStringLiteral("result")).toObject();
            const QJsonArray columns = table.value(QStringLiteral("columns")).toArray();
            const QJsonArray rows = table.value(QStringLiteral("rows")).toArray();
            int column = -1;
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].toObject().value(QStringLiteral("name")).toString() == QLatin1String("SIRANO"))
                    column = i;
            d.sirano = rows.isEmpty() || column < 0 ? 0 : rows.last().toArray().at(column).toInt();
            d.step = d.sirano ? Step::Select : Step::Search;
            break;
        }
        case Step::Select:
            d.step = (d.round + d.index) % settings_.orderEvery == 0 ? Step::Order : Step::Search;
            ++d.round;
            break;
        case Step::Order:
            if (ok)
                result_.acknowledgedOrders << d.tag;
            d.step = Step::Search;
            break;
        }
    }

    void run(const std::function<void(double)>& onTick) {
        multi_ = curl_multi_init();
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(settings_.dealers * 2));
        std::vector<Dealer> dealers(static_cast<std::size_t>(settings_.dealers));
        const double start = Now();
        for (int i = 0; i < settings_.dealers; ++i) {
            Dealer& d = dealers[static_cast<std::size_t>(i)];
            d.index = i;
            d.carino = 1 + i % settings_.accounts;
            d.easy = curl_easy_init();
            curl_easy_setopt(d.easy, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(d.easy, CURLOPT_WRITEDATA, &d.answer);
            curl_easy_setopt(d.easy, CURLOPT_PRIVATE, &d);
            curl_easy_setopt(d.easy, CURLOPT_TCP_NODELAY, 1L);
            curl_easy_setopt(d.easy, CURLOPT_TIMEOUT_MS, 10000L);
            curl_easy_setopt(d.easy, CURLOPT_NOSIGNAL, 1L);
            if (settings_.insecure) {
                curl_easy_setopt(d.easy, CURLOPT_SSL_VERIFYPEER, 0L);
                curl_easy_setopt(d.easy, CURLOPT_SSL_VERIFYHOST, 0L);
            }
            d.nextAt =
                start + settings_.thinkMs * (i / static_cast<double>(settings_.dealers)); // spread the start
        }
        const double end = start + settings_.seconds * 1000.0;
        double lastTick = start;
        for (;;) {
            const double now = Now();
            int inFlight = 0;
            for (Dealer& d : dealers) {
                if (!d.inFlight && now >= d.nextAt && now < end) {
                    prepareIfNew(d);
                    send(d);
                }
                inFlight += d.inFlight ? 1 : 0;
            }
            if (now >= end && inFlight == 0)
                break;
            int running = 0;
            curl_multi_perform(multi_, &running);
            while (CURLMsg* m = curl_multi_info_read(multi_, &running)) {
                if (m->msg != CURLMSG_DONE)
                    continue;
                Dealer* d = nullptr;
                curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &d);
                const CURLcode code = m->data.result;
                finished(*d, code);
            }
            curl_multi_poll(multi_, nullptr, 0, 5, nullptr);
            if (onTick && now - lastTick >= 100) {
                lastTick = now;
                onTick((now - start) / 1000.0);
            }
        }
        result_.seconds = (Now() - start) / 1000.0;
        for (Dealer& d : dealers) {
            result_.dealerShare.push_back(d.tried ? static_cast<double>(d.answered) / d.tried : 0.0);
            curl_multi_remove_handle(multi_, d.easy);
            curl_easy_cleanup(d.easy);
            curl_slist_free_all(d.headers);
        }
        curl_multi_cleanup(multi_);
    }

private:
    // A new request after each answer; after a failure the same bytes and key again.
    void prepareIfNew(Dealer& d) {
        if (d.preparedFor != d.answered) {
            prepare(d);
            d.preparedFor = d.answered;
        }
    }

    const LoadSettings& settings_;
    LoadResult& result_;
    std::mt19937 random_;
    std::string authorization_;
    CURLM* multi_ = nullptr;
};

LoadResult RunDealers(const LoadSettings& settings, const std::function<void(double)>& onTick) {
    LoadResult result;
    Engine(settings, result).run(onTick);
    return result;
}

} // namespace bench
