#!/usr/bin/env python3
"""Writes the templates, projects and data of the logic benchmark into a folder.

  make_logic_templates.py FOLDER

Pelko's templates (an edition with edition_format=2, in FOLDER/data) and docxtemplater's
(FOLDER/*-dt.docx, with the data as JSON) hold the same content:
  blocks: 1,000 conditional blocks of three paragraphs, half of them true
  table:  a table whose one row [#each] makes 10,000 rows of four cells (100,000 with the
          second project)
and the same two documents without any logic, as builds made them before blocks existed
(FOLDER/plain, an edition without edition_format): the 3,000 paragraphs without tags, and the
10,000 rows written out.
"""
import json
import os
import sys
import zipfile

W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
TYPES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/word/document.xml" ContentType="application/'
         'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="word/document.xml"/></Relationships>')
PROSE = ('The work is planned in stages, each one agreed with you before it starts, so that '
         'nothing comes as a surprise. ')


def paragraph(text):
    return ('<w:p><w:pPr><w:spacing w:after="120"/></w:pPr><w:r><w:rPr><w:lang w:val="en-GB"/></w:rPr>'
            f'<w:t xml:space="preserve">{text}</w:t></w:r></w:p>')


def cell(text):
    return f'<w:tc><w:tcPr><w:tcW w:w="2250" w:type="dxa"/></w:tcPr>{paragraph(text)}</w:tc>'


def row(texts):
    return '<w:tr>' + ''.join(cell(t) for t in texts) + '</w:tr>'


def table(rows):
    return ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid>' +
            '<w:gridCol w:w="2250"/>' * 4 + '</w:tblGrid>' + ''.join(rows) + '</w:tbl>')


def package(path, body):
    document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>{body}'
                '<w:p/><w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('[Content_Types].xml', TYPES)
        archive.writestr('_rels/.rels', RELS)
        archive.writestr('word/document.xml', document)


def blocks(opening, closing, reference):
    """1,000 blocks of three paragraphs, on `a` and `b` in turn."""
    parts = []
    for block in range(1000):
        name = 'a' if block % 2 == 0 else 'b'
        parts.append(paragraph(opening(name)))
        parts.append(paragraph(f'Dear {reference("clientname")}, block {block}. ' + PROSE))
        parts.append(paragraph(PROSE + PROSE))
        parts.append(paragraph(PROSE))
        parts.append(paragraph(closing(name)))
    return ''.join(parts)


def edition(folder, config):
    os.makedirs(os.path.join(folder, 'Templates'), exist_ok=True)
    with open(os.path.join(folder, 'config.txt'), 'w') as out:
        out.write(config)
    return os.path.join(folder, 'Templates')


def main():
    folder = sys.argv[1]
    logic = edition(os.path.join(folder, 'data'), 'app_name=Bench\nproject_extension=pelq\nedition_format=2\n')
    plain = edition(os.path.join(folder, 'plain'), 'app_name=Bench\nproject_extension=pelq\n')

    package(os.path.join(logic, 'blocks.docx'),
            blocks(lambda name: f'[#if {name}]', lambda name: '[#end]', lambda name: f'[{name}]'))
    package(os.path.join(folder, 'blocks-dt.docx'),
            blocks(lambda name: '{#' + name + '}', lambda name: '{/' + name + '}', lambda name: '{' + name + '}'))
    package(os.path.join(plain, 'blocks.docx'), ''.join(
        paragraph(f'Dear [clientname], block {block}. ' + PROSE) + paragraph(PROSE + PROSE) + paragraph(PROSE)
        for block in range(1000)))
    with open(os.path.join(folder, 'blocks.pelq'), 'w') as project:
        project.write('clientname=Northwind Glassworks\na=yes\nb=no\n')
    with open(os.path.join(folder, 'blocks.json'), 'w') as out:
        json.dump({'clientname': 'Northwind Glassworks', 'a': True, 'b': False}, out)

    header = row(['Item', 'Quantity', 'Price', 'Total'])
    package(os.path.join(logic, 'table.docx'), table([header, row(
        ['[#each items][itemdescription]', '[numberofquantity integer]', '[numberofprice]',
         '[numberoftotal][#end]'])]))
    package(os.path.join(folder, 'table-dt.docx'), table([header, row(
        ['{#items}{itemdescription}', '{numberofquantity}', '{numberofprice}', '{numberoftotal}{/items}'])]))
    for rows in (10000, 100000):
        items = []
        with open(os.path.join(folder, f'table-{rows}.pelq'), 'w') as project:
            project.write(f'items={rows}\n')
            for r in range(1, rows + 1):
                quantity = r % 7 + 1
                price = r % 90 + 10.5
                item = {'itemdescription': f'Item number {r}', 'numberofquantity': str(quantity),
                        'numberofprice': f'{price:.2f}', 'numberoftotal': f'{quantity * price:.2f}'}
                for name, value in item.items():
                    project.write(f'{name}.{r}={value}\n')
                items.append(item)
        with open(os.path.join(folder, f'table-{rows}.json'), 'w') as out:
            json.dump({'items': items}, out)
    package(os.path.join(plain, 'table.docx'), table([header] + [row(
        [f'[itemdescription.{r}]', f'[numberofquantity.{r} integer]', f'[numberofprice.{r}]',
         f'[numberoftotal.{r}]']) for r in range(1, 10001)]))


if __name__ == '__main__':
    main()
