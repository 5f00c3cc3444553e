/*
 * Cuts a multipart/form-data body at the boundary its content type names and reads each piece into
 * a Part. A piece's headers end at its first blank line and the rest is its data; a piece without
 * a blank line is left out.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>

// The parts of a multipart/form-data body, as a server reads them.
struct MultipartForm {
    struct Part {
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        QByteArray data;
    };

    // Empty when the content type names no boundary.
    static QList<Part> parse(const QByteArray& contentType, const QByteArray& body)
    {
        // The boundary may be quoted or bare, and ends at a quote or a semicolon.
        const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"?([^\";]+)\"?"));
        const auto found = boundaryPattern.match(QString::fromLatin1(contentType));
        if (!found.hasMatch())
            return {};
        const QByteArray delimiter = "--" + found.captured(1).toLatin1();
        QList<Part> parts;
        for (const QByteArray& chunk : split(body, delimiter)) {
            const qsizetype headerEnd = chunk.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                continue;
            Part part;
            for (const QByteArray& line : chunk.left(headerEnd).split('\n')) {
                const QByteArray header = line.trimmed();
                if (header.toLower().startsWith("content-type:"))
                    part.contentType = header.mid(13).trimmed();
                else if (header.toLower().startsWith("content-disposition:")) {
                    part.name = attribute(header, "name");
                    part.fileName = attribute(header, "filename");
                }
            }
            part.data = chunk.mid(headerEnd + 4);
            // The line break before the next delimiter is not part of the data. Just one is cut,
            // so data that ends in a line break of its own keeps it.
            if (part.data.endsWith("\r\n"))
                part.data.chop(2);
            parts << part;
        }
        return parts;
    }

private:
    static QList<QByteArray> split(const QByteArray& body, const QByteArray& delimiter)
    {
        QList<QByteArray> chunks;
        qsizetype at = body.indexOf(delimiter);
        while (at >= 0) {
            const qsizetype start = at + delimiter.size();
            // Two dashes right after the delimiter mark the end of the form.
            if (body.mid(start, 2) == "--")
                break;
            const qsizetype next = body.indexOf(delimiter, start);
            // Skips the line break after the delimiter. With a 6-byte delimiter at 0 and the next
            // at 50, the chunk starts at 8 and is 42 bytes long.
            chunks << body.mid(start + 2, (next < 0 ? body.size() : next) - start - 2);
            at = next;
        }
        return chunks;
    }
    static QByteArray attribute(const QByteArray& header, const QByteArray& key)
    {
        // The semicolon or space in front keeps "name" from matching inside "filename". A missing
        // attribute comes back empty.
        const QRegularExpression pattern(QStringLiteral("[; ]%1=\"([^\"]*)\"").arg(QString::fromLatin1(key)));
        return pattern.match(QString::fromLatin1(header)).captured(1).toLatin1();
    }
};
