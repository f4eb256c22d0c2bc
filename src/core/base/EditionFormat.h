#pragma once

// Which template and question language an edition is written in (config.txt's edition_format).
// Plain is every edition written before blocks existed: it builds exactly as it always did. Logic
// adds blocks ([#if], [#each]) to templates, fills headers, footers, notes and speaker notes, and
// finds tags and references that a word processor split over several runs.
enum class EditionFormat {
    Plain = 1,
    logic = 2,
};
