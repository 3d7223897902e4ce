#!/usr/bin/perl
# Reads a machine-readable copyright file with dpkg's own parser of control files, which refuses
# a line that is neither a field nor a continuation, and prints one line a paragraph:
#   header FORMAT  |  files PATTERNS TAB LICENCE TAB COPYRIGHT  |  licence NAME TAB TEXT-LINES
# With a licence name after the file, prints that licence's text instead, its " ." lines empty.
# Usage: dep5.pl COPYRIGHT [LICENCE]
use strict;
use warnings;
use Dpkg::Control::HashCore;

my ($file, $wanted) = @ARGV;
open(my $fh, '<', $file) or die "dep5.pl: cannot read $file: $!\n";
while (1) {
    my $paragraph = Dpkg::Control::HashCore->new(allow_duplicate => 0);
    last unless $paragraph->parse($fh, $file);
    my @text = split /\n/, $paragraph->{License} // '';
    my $name = shift @text // '';
    if (defined $wanted) {
        next unless $name eq $wanted;
        print map { ($_ eq '.' ? '' : $_) . "\n" } @text;
        exit 0;
    }
    if (defined $paragraph->{Format}) {
        print "header $paragraph->{Format}\n";
    } elsif (defined $paragraph->{Files}) {
        (my $holders = $paragraph->{Copyright} // '') =~ s/\s+/ /g;
        print "files $paragraph->{Files}\t$name\t$holders\n";
    } else {
        print "licence $name\t", scalar(@text), "\n";
    }
}
exit(defined $wanted ? 1 : 0);
