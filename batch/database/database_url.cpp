/*
 * Parses a command-line database address into DatabaseSettings. The scheme gives the type, and the
 * parameters after "?" are taken first. A user is then cut off at the last "@", and the rest is
 * split into host, port and database, each part percent-decoded on its own. Every failure fills
 * `error` and returns nothing. Messages show the address through shown(), which hides everything
 * before the "@" so that a password typed into the address never appears.
 */
#include "batch/database/database_url.h"

#include <QUrl>

namespace tervona::batch::database {
namespace {

QString decoded(QStringView part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

// The address for a message: without what comes before "@", where a
// password typed against the rules would be.
QString shown(const QString& url) {
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'));
    if (at < 0) return url;
    const qsizetype userBegin = schemeEnd >= 0 && schemeEnd < at ? schemeEnd + 3 : 0;
    return url.left(userBegin) + QStringLiteral("…") + url.mid(at);
}

std::optional<DatabaseType> typeOfScheme(QStringView scheme) {
    if (scheme == QLatin1String("postgres")) return DatabaseType::PostgreSql;
    if (scheme == QLatin1String("mariadb")) return DatabaseType::MySql;
    // postgres and mariadb are aliases handled here, and every other scheme goes to
    // databaseTypeOf.
    return databaseTypeOf(scheme);
}

// A whole number low..high, or nothing.
std::optional<int> number(QStringView text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

// "host", "host:port", "[v6]:port"; false when the port is no port.
bool takeHostAndPort(QStringView text, DatabaseSettings& settings) {
    qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // A colon inside an IPv6 bracket is not a port separator. For "[::1]" the last colon comes
    // before "]", so no port is taken. For "[::1]:5432" the port is 5432 and the host becomes
    // "::1".
    if (text.startsWith(QLatin1Char('[')) && colon < text.indexOf(QLatin1Char(']'))) colon = -1;
    if (colon >= 0) {
        // An empty or non-numeric port, and also 0, is refused, even though the settings use 0 to
        // mean the default.
        const std::optional<int> port = number(text.sliced(colon + 1), 1, 65535);
        if (!port) return false;
        settings.port = *port;
        text = text.first(colon);
    }
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) text = text.sliced(1, text.size() - 2);
    settings.host = decoded(text);
    return true;
}

// "?timeout=N": the only parameter.
bool takeParameters(QStringView text, DatabaseSettings& settings, QString* error) {
    if (text.isEmpty()) return true;
    // Every pair must be timeout=N. When timeout appears more than once, the last value wins.
    for (QStringView pair : text.split(QLatin1Char('&'))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const std::optional<int> seconds =
            equals > 0 && pair.first(equals) == QLatin1String("timeout")
                ? number(pair.sliced(equals + 1), 1, kMaxTimeoutSeconds)
                : std::nullopt;
        if (!seconds) {
            // Only the parameter's name: its value may be a password.
            *error = QStringLiteral("数据库地址的参数“%1”不认识：只能用 timeout=秒数（1 到 %2）。")
                         .arg(equals >= 0 ? pair.first(equals) : pair)
                         .arg(kMaxTimeoutSeconds);
            return false;
        }
        settings.timeoutSeconds = *seconds;
    }
    return true;
}

}  // namespace

std::optional<DatabaseSettings> parseDatabaseUrl(const QString& url, QString* error) {
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    // The scheme must not be empty: "://x", or an address without "://", is unrecognised.
    const std::optional<DatabaseType> type = schemeEnd > 0 ? typeOfScheme(QStringView(url).first(schemeEnd)) : std::nullopt;
    if (!type) {
        *error = QStringLiteral("数据库地址“%1”无法识别：应以 postgresql://、mysql://、sqlite:/// 或 odbc:// 开头。").arg(shown(url));
        return std::nullopt;
    }
    DatabaseSettings settings;
    settings.type = *type;
    QStringView rest = QStringView(url).sliced(schemeEnd + 3);
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0 && !takeParameters(rest.sliced(question + 1), settings, error)) return std::nullopt;
    if (question >= 0) rest = rest.first(question);
    if (settings.type == DatabaseType::Sqlite) {
        settings.database = decoded(rest);
        return settings;
    }
    // The last "@" ends the user part, so "u@x@h/d" gives the user "u@x".
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        // "user:password", its colon written as is or as %3A.
        const QString user = decoded(rest.first(at));
        if (user.contains(QLatin1Char(':'))) {
            *error = QStringLiteral("数据库地址中不能写密码：请用环境变量 TERVONA_DB_PASSWORD，"
                                    "或数据库自己的密码文件（~/.pgpass、ODBC 的 DSN）。");
            return std::nullopt;
        }
        settings.user = user;
        rest = rest.sliced(at + 1);
    }
    // An ODBC DSN is taken whole after the user, with no host or port.
    if (settings.type == DatabaseType::Odbc) {
        settings.database = decoded(rest);
        return settings;
    }
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    // Without a "/", the whole rest is the host and port, and the database stays empty.
    if (!takeHostAndPort(slash >= 0 ? rest.first(slash) : rest, settings)) {
        *error = QStringLiteral("数据库地址“%1”的端口无效：应为 1 到 65535。").arg(shown(url));
        return std::nullopt;
    }
    if (slash >= 0) settings.database = decoded(rest.sliced(slash + 1));
    return settings;
}

}  // namespace tervona::batch::database
